#pragma once

#include "audio/EPlayer.h"
#include "audio/VolumeSettings.h"

#include <platform/NotificationCenter.h>

#include <QString>

#include <memory>
#include <vector>

namespace wm {

// The registry of live effect players, one per ID, and the volume model that all effects share. Only
// SoundSystem uses it. Main thread only.
class SoundManager {
public:
    // What the notification centre calls on an observer when a player it waits for has finished.
    using Selector = platform::NotificationCenter::Handler;

    SoundManager() = delete;

    [[nodiscard]] static QString GetNewID(const EPlayer* player);
    // Registers a player that is already playing; the registry becomes its owner. A null player is
    // ignored. `observer` and `selector` come together or not at all.
    static void AddPlayer(std::unique_ptr<EPlayer> player, const QString& ID, std::shared_ptr<QObject> observer,
                          const Selector& selector, float volumePercent);
    [[nodiscard]] static AudioPlayer* GetSoundPlayer(const QString& ID);

    static void Mute(bool on);
    static void SetVolume(float volume);
    static void SetBorderVolume(float volume);

    [[nodiscard]] static QString finishNotificationName(const QString& ID);
    // Whether a chosen volume has ever been stored.
    [[nodiscard]] static bool volumeStored();

    // Class-level state, each set up at its first use. Empty entries are allowed and skipped.
    [[nodiscard]] static std::vector<std::unique_ptr<EPlayer>>& _currentPlayers();
    [[nodiscard]] static float& _borderVolume();
    [[nodiscard]] static float& _currentVolume();
    [[nodiscard]] static bool& _isMuted();
    [[nodiscard]] static float& _playerVolume();
    [[nodiscard]] static bool& _isPlaing();
    [[nodiscard]] static bool& debugInfo();

private:
    static VolumeSettings& settings();
};

}  // namespace wm
