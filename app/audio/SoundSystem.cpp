/*
 * Starts a bundled sound by name and hands its player to SoundManager. The Play overloads all end
 * in the private play, which builds a temporary SoundSystem: the constructor finds the file, makes
 * the player and starts it, then play moves the player out, asks for its ID and registers it. If
 * no file is found or the player can't be made, the constructor logs that and nothing is
 * registered. The volume, mute and lookup methods pass their work on to SoundManager.
 */
#include "audio/SoundSystem.h"

#include "audio/Console.h"
#include "audio/SoundDelegate.h"

#include <platform/Bundle.h>

namespace wm {

// The order is the search order: with both tap.m4a and tap.wav in the bundle, "tap" plays the m4a.
const QStringList SoundSystem::avalibleExtensions = {QStringLiteral("m4a"), QStringLiteral("wav")};

SoundSystem::SoundSystem(const QString& soundName)
{
    // Must exist before the first player is given its delegate below; later sounds reuse it.
    if (!SoundDelegate::_instantiate)
        SoundDelegate::_instantiate = new SoundDelegate;
    for (const QString& extension : avalibleExtensions) {
        const QString path = platform::Bundle::main().pathForResource(soundName, extension);
        if (path.isEmpty())
            continue;
        _soundPlayer = EPlayer::fromFile(path);
        // A file that is found but can't be opened ends the search, so the next extension is not
        // tried.
        if (!_soundPlayer) {
            log(QStringLiteral("Can't play file '") + soundName + u'.' + extension + QStringLiteral("'!"));
            return;
        }
        // Set before play, so the delegate is already in place when the sound starts.
        _soundPlayer->setDelegate(SoundDelegate::_instantiate);
        (void)_soundPlayer->prepareToPlay();
        _soundPlayer->setVolume(SoundManager::_isMuted() ? 0.0f : SoundManager::_currentVolume());
        (void)_soundPlayer->play();
        _soundPlayer->setSoundName(soundName);
        if (SoundManager::debugInfo()) {
            // The console shows "tap+" for a sound that started and "tap-" for one that is muted
            // or did not start.
            const bool quiet = SoundManager::_isMuted() || !_soundPlayer->isPlaying();
            log(soundName + (quiet ? u'-' : u'+'));
        }
        return;
    }
    log(QStringLiteral("Can't find file '") + soundName + QStringLiteral("'! Avalible extensions:"));
    for (const QString& extension : avalibleExtensions)
        log(u'.' + extension);
}

void SoundSystem::log(const QString& item)
{
    consoleLine(QStringLiteral("SoundSystem: ") + item + u' ');
}

void SoundSystem::play(const QString& name, const std::function<QString(const EPlayer*)>& ID, float volumePercent,
                       std::shared_ptr<QObject> observer, const Selector& selector)
{
    // The temporary lives until the end of this statement, long enough for its player to be moved
    // out.
    std::unique_ptr<EPlayer> player = std::move(SoundSystem(name)._soundPlayer);
    if (!player)
        return;
    // Fetched in its own statement because the next call moves the player away; in one argument
    // list, the pointer could be read after the move.
    const QString id = ID(player.get());
    SoundManager::AddPlayer(std::move(player), id, std::move(observer), selector, volumePercent);
}

void SoundSystem::Play(const QString& name)
{
    play(name, SoundManager::GetNewID, 100.0f, nullptr, {});
}

void SoundSystem::Play(const QString& name, const QString& ID)
{
    Play(name, ID, 100.0f, nullptr, {});
}

void SoundSystem::Play(const QString& name, const QString& ID, std::shared_ptr<QObject> observer,
                       const Selector& selector)
{
    Play(name, ID, 100.0f, std::move(observer), selector);
}

void SoundSystem::Play(const QString& name, const QString& ID, float volumePercent)
{
    Play(name, ID, volumePercent, nullptr, {});
}

void SoundSystem::Play(const QString& name, const QString& ID, float volumePercent, std::shared_ptr<QObject> observer,
                       const Selector& selector)
{
    // Capturing ID by reference is enough, since play calls the function before it returns.
    play(
        name, [&ID](const EPlayer*) { return ID; }, volumePercent, std::move(observer), selector);
}

void SoundSystem::Play(const QString& name, const QObject* sender)
{
    // Asked only once the sound has started. An empty ID would be shared by every sender without one.
    const QPointer<const QObject> guard(sender);
    play(name,
         [&guard](const EPlayer* player) {
             // The guard is null for a null sender and for one destroyed while the sound was
             // starting. Both get an ID made from the player's address.
             const QString identifier = guard ? guard->objectName() : QString();
             return identifier.isEmpty() ? SoundManager::GetNewID(player) : identifier;
         },
         100.0f, nullptr, {});
}

void SoundSystem::Mute(bool on)
{
    SoundManager::Mute(on);
}

void SoundSystem::SetVolume(float volume)
{
    SoundManager::SetVolume(volume);
}

void SoundSystem::SetBorderVolume(float volume)
{
    SoundManager::SetBorderVolume(volume);
}

void SoundSystem::SetDefaultVolume(float volume)
{
    // An accepted default is itself stored, so later calls change nothing.
    if (!SoundManager::volumeStored())
        SoundManager::SetVolume(volume);
}

void SoundSystem::SetParams(float borderVolume, float defaultVolume)
{
    // The border goes first because the volume is checked against it. SetParams(0.8, 50) sets the
    // border to 0.8 and asks for 0.8 / 100 * 50 = 0.4, which an earlier border of 0.3 would
    // refuse.
    SetBorderVolume(borderVolume);
    SetDefaultVolume(borderVolume / 100.0f * defaultVolume);
}

void SoundSystem::DebugInfo(bool on)
{
    SoundManager::debugInfo() = on;
}

AudioPlayer* SoundSystem::GetSoundPlayer(const QString& ID)
{
    return SoundManager::GetSoundPlayer(ID);
}

// Clearing destroys the players, so pointers obtained from GetSoundPlayer must not be used
// afterwards.
void SoundSystem::remove()
{
    auto& players = SoundManager::_currentPlayers();
    if (!players.empty())
        players.clear();
}

bool SoundSystem::inPlay()
{
    return SoundManager::_isPlaing();
}

bool SoundSystem::isMuted()
{
    return SoundManager::_isMuted();
}

float SoundSystem::borderVolume()
{
    return SoundManager::_borderVolume();
}

float SoundSystem::currentVolume()
{
    return SoundManager::_playerVolume();
}

std::optional<QString> SoundSystem::fileName(const QString& ID)
{
    const AudioPlayer* player = SoundManager::GetSoundPlayer(ID);
    if (!player || player->filePath().isEmpty())
        return std::nullopt;
    // The part after the last slash: "/sounds/tap.wav" gives "tap.wav".
    return player->filePath().split(u'/').last();
}

// Since the ID is fixed, a quick second tap replaces the player of the first instead of sounding
// over it.
void playTap()
{
    SoundSystem::Play(QStringLiteral("tap"), QStringLiteral("tap"));
}

}  // namespace wm
