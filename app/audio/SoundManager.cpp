/*
 * Registers playing effect players by ID and applies one volume to them. AddPlayer takes
 * ownership, subscribes the observer to the finish notification of the ID and replaces an entry
 * with the same ID; when a player ends, SoundDelegate finds the entry by that ID, erases it and
 * posts the notification. Mute and SetVolume first update the stored settings, then the effective
 * volume in _playerVolume, and then push that to the registered players. The shared state sits in
 * function-local statics, so each value is set up at its first use.
 */
#include "audio/SoundManager.h"

#include "audio/Console.h"
#include "audio/SoundDelegate.h"

#include <cmath>

namespace wm {

namespace {

// Keeps at most six decimals: 0.5 at 30 % gives 0.15, not 0.14999999.
float scaledVolume(float volume, float percent)
{
    const float product = volume / 100.0f * percent;
    return std::round(product * 1000000.0f) / 1000000.0f;
}

}  // namespace

// The registry and the settings live for the whole process and are never torn down: players must not
// outlive the application object in a static destructor.
std::vector<std::unique_ptr<EPlayer>>& SoundManager::_currentPlayers()
{
    static auto* players = new std::vector<std::unique_ptr<EPlayer>>;
    return *players;
}

VolumeSettings& SoundManager::settings()
{
    static auto* values = new VolumeSettings(QStringLiteral("E_sound_"));
    return *values;
}

float& SoundManager::_borderVolume()
{
    return settings().border();
}

float& SoundManager::_currentVolume()
{
    return settings().volume();
}

bool& SoundManager::_isMuted()
{
    return settings().muted();
}

float& SoundManager::_playerVolume()
{
    // The initialiser runs once. Later changes to the mute flag or the chosen volume don't reach
    // this value by themselves, which is why Mute and SetVolume assign it.
    static float value = _isMuted() ? 0.0f : _currentVolume();
    return value;
}

bool& SoundManager::_isPlaing()
{
    static bool value = false;
    return value;
}

bool& SoundManager::debugInfo()
{
    static bool value = true;
    return value;
}

QString SoundManager::GetNewID(const EPlayer* player)
{
    // The ID is the player's address, so it is unique among live players; an address can come up
    // again after its player is released.
    return QStringLiteral("SS_SND_ID:") + QString::number(quintptr(player));
}

QString SoundManager::finishNotificationName(const QString& ID)
{
    return SoundDelegate::playerDidFinishPlay() + ID;
}

void SoundManager::AddPlayer(std::unique_ptr<EPlayer> player, const QString& ID, std::shared_ptr<QObject> observer,
                             const Selector& selector, float volumePercent)
{
    if (!player)
        return;
    player->setID(ID);
    // At exactly 100 % the player keeps the volume it was given before it came here.
    if (volumePercent != 100.0f)  // also true for a percentage that is not a number
        player->setVolume(scaledVolume(_playerVolume(), volumePercent));
    auto& center = platform::NotificationCenter::defaultCenter();
    const QString name = finishNotificationName(ID);
    if (observer && selector) {
        player->setObserver(observer);
        center.addObserver(observer.get(), name, selector);
        _isPlaing() = true;
        consoleLine(QStringLiteral("SoundManager._isPlaing =Optional(true)"));
    }
    auto& players = _currentPlayers();
    for (auto& entry : players) {
        if (!entry || entry->ID() != ID)
            continue;
        if (const auto older = entry->observer())
            center.removeObserver(older.get(), name);
        // The older player is released here and falls silent.
        entry = std::move(player);
        return;
    }
    players.push_back(std::move(player));
}

AudioPlayer* SoundManager::GetSoundPlayer(const QString& ID)
{
    // The registry keeps ownership. The pointer is good until the entry is replaced, finishes or
    // is cleared.
    for (const auto& entry : _currentPlayers()) {
        if (entry && entry->ID() == ID)
            return entry.get();
    }
    return nullptr;
}

void SoundManager::Mute(bool on)
{
    settings().setMuted(on);
    // Unmuting restores the chosen volume, or the border if that volume is 0: with a border of 0.8
    // and a volume of 0, the players are set to 0.8 while the stored volume stays 0.
    if (on)
        _playerVolume() = 0.0f;
    else
        _playerVolume() = _currentVolume() != 0.0f ? _currentVolume() : _borderVolume();
    for (const auto& entry : _currentPlayers()) {
        if (!entry)
            continue;
        entry->setVolume(_playerVolume());
        entry->stop();
    }
}

void SoundManager::SetVolume(float volume)
{
    // A refused value leaves the effective volume and the players as they were.
    if (!settings().setVolume(volume))
        return;
    _playerVolume() = volume;
    for (const auto& entry : _currentPlayers()) {
        if (entry)
            entry->setVolume(volume);
    }
}

void SoundManager::SetBorderVolume(float volume)
{
    // Registered players keep their volume. The new border limits later SetVolume calls and is the
    // level that unmuting from 0 returns to.
    settings().setBorder(volume);
}

bool SoundManager::volumeStored()
{
    return settings().volumeStored();
}

}  // namespace wm
