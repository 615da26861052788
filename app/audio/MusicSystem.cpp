/*
 * Plays one looping track through a single instance made on demand, while border, volume and mute
 * flag live in settings that outlast it. Operations that go through shared() load the track if
 * there is no instance yet; release(), ready() and fileName() look at instance() directly and load
 * nothing. When no file could be opened the instance exists without a player, and playback calls
 * do nothing.
 */
#include "audio/MusicSystem.h"

#include "audio/AudioBackend.h"

#include <platform/Bundle.h>

namespace wm {

MusicSystem::MusicSystem(const QString& musicName)
{
    const auto& bundle = platform::Bundle::main();
    const bool hasWav = !bundle.pathForResource(musicName, QStringLiteral("wav")).isEmpty();
    const bool hasM4a = !bundle.pathForResource(musicName, QStringLiteral("m4a")).isEmpty();
    if (!hasWav && !hasM4a)
        return;
    // The wav file wins when the bundle has both.
    const QString path = bundle.pathForResource(musicName, hasWav ? QStringLiteral(".wav") : QStringLiteral(".m4a"));
    if (path.isEmpty())
        return;
    QString error;
    auto player = AudioBackend::current().openFile(path, AudioUse::music, &error);
    if (!player)
        return;
    musicPlayer = std::move(player);
    musicPlayer->setNumberOfLoops(-1);
    // A track loaded while muted starts silent, but the stored volume is left alone for a later
    // unmute.
    musicPlayer->setVolume(_isMuted() ? 0.0f : _currentVolume());
    (void)musicPlayer->prepareToPlay();
}

MusicSystem::~MusicSystem() = default;

// Never torn down by a static destructor: the player must not outlive the application object.
std::unique_ptr<MusicSystem>& MusicSystem::instance()
{
    static auto* holder = new std::unique_ptr<MusicSystem>;
    return *holder;
}

MusicSystem& MusicSystem::shared(const QString& musicName)
{
    auto& current = instance();
    if (!current)
        current.reset(new MusicSystem(musicName));
    return *current;
}

VolumeSettings& MusicSystem::settings()
{
    // Separate from the instance and not deleted, so the values survive release() and the
    // references handed out below stay valid.
    static auto* values = new VolumeSettings(QStringLiteral("E_music_"));
    return *values;
}

float& MusicSystem::_borderVolume()
{
    return settings().border();
}

float& MusicSystem::_currentVolume()
{
    return settings().volume();
}

bool& MusicSystem::_isMuted()
{
    return settings().muted();
}

void MusicSystem::Play()
{
    Play(QStringLiteral("main"));
}

void MusicSystem::Play(const QString& musicName)
{
    if (auto& player = shared(musicName).musicPlayer)
        (void)player->play();
}

void MusicSystem::Pause()
{
    if (auto& player = shared().musicPlayer)
        player->pause();
}

void MusicSystem::Stop()
{
    if (auto& player = shared().musicPlayer)
        player->stop();
}

void MusicSystem::Mute(bool on)
{
    MusicSystem& music = shared();
    // Recorded even without a player, so a track loaded later picks the flag up in the
    // constructor.
    settings().setMuted(on);
    if (!music.musicPlayer)
        return;
    // Unmuting must be audible even if the stored volume is 0: with border 0.5 and volume 0 the
    // player gets 0.5, with volume 0.3 it gets 0.3.
    if (on)
        music.musicPlayer->setVolume(0.0f);
    else
        music.musicPlayer->setVolume(_currentVolume() == 0.0f ? _borderVolume() : _currentVolume());
}

void MusicSystem::SetVolume(float volume)
{
    // When the settings report false, the player keeps its present volume.
    if (!settings().setVolume(volume))
        return;
    if (auto& player = shared().musicPlayer)
        player->setVolume(volume);
}

void MusicSystem::SetBorderVolume(float volume)
{
    settings().setBorder(volume);
}

void MusicSystem::SetDefaultVolume(float volume)
{
    if (!settings().volumeStored())
        SetVolume(volume);
}

void MusicSystem::SetParams(float borderVolume, float defaultVolume)
{
    SetBorderVolume(borderVolume);
    // A border of 0.5 and a default of 40 give 0.5 / 100 * 40 = 0.2.
    SetDefaultVolume(borderVolume / 100.0f * defaultVolume);
}

void MusicSystem::release()
{
    auto& current = instance();
    if (!current || !current->musicPlayer)
        return;
    current->musicPlayer.reset();
    current.reset();
}

bool MusicSystem::inPlay()
{
    const auto& player = shared().musicPlayer;
    return player && player->isPlaying();
}

bool MusicSystem::isMuted()
{
    // Without a player the answer is false, even if the stored flag says muted.
    return shared().musicPlayer ? _isMuted() : false;
}

bool MusicSystem::ready()
{
    const auto& current = instance();
    return current && current->musicPlayer;
}

float MusicSystem::currentTime()
{
    const auto& player = shared().musicPlayer;
    return player ? float(player->currentTime()) : 0.0f;
}

float MusicSystem::currentVolume()
{
    const auto& player = shared().musicPlayer;
    return player ? player->volume() : 0.0f;
}

float MusicSystem::borderVolume()
{
    // Called only for its side effect of making the instance; the value itself comes from the
    // settings.
    shared();
    return _borderVolume();
}

std::optional<QString> MusicSystem::fileName()
{
    const auto& current = instance();
    if (!current || !current->musicPlayer || current->musicPlayer->filePath().isEmpty())
        return std::nullopt;
    // A path ending in "/music/main.wav" gives "main.wav".
    return current->musicPlayer->filePath().split(u'/').last();
}

}  // namespace wm
