#pragma once

#include "audio/AudioPlayer.h"
#include "audio/VolumeSettings.h"

#include <QString>

#include <memory>
#include <optional>

namespace wm {

// The background music: one track from the bundle, repeated without end, with its own volume border,
// volume and mute flag kept in the settings. Used through class operations only; the single instance
// is made on first use. Main thread only.
class MusicSystem {
public:
    static void Play();
    // The name counts only when this call makes the instance.
    static void Play(const QString& musicName);
    static void Pause();
    static void Stop();
    static void Mute(bool on);
    static void SetVolume(float volume);
    static void SetBorderVolume(float volume);
    // Sets the volume only while no volume has been stored.
    static void SetDefaultVolume(float volume);
    // `defaultVolume` is a percentage of `borderVolume`.
    static void SetParams(float borderVolume, float defaultVolume);
    // Drops the player and the instance; the next use loads the track afresh.
    static void release();

    [[nodiscard]] static bool inPlay();
    [[nodiscard]] static bool isMuted();
    // Makes no instance.
    [[nodiscard]] static bool ready();
    [[nodiscard]] static float currentTime();
    // The player's own present volume.
    [[nodiscard]] static float currentVolume();
    [[nodiscard]] static float borderVolume();
    // The name of the track's file, such as "main.wav"; makes no instance.
    [[nodiscard]] static std::optional<QString> fileName();

    ~MusicSystem();
    MusicSystem(const MusicSystem&) = delete;
    MusicSystem& operator=(const MusicSystem&) = delete;

private:
    explicit MusicSystem(const QString& musicName);

    static std::unique_ptr<MusicSystem>& instance();
    static MusicSystem& shared(const QString& musicName = QStringLiteral("main"));
    static VolumeSettings& settings();
    static float& _borderVolume();
    static float& _currentVolume();
    static bool& _isMuted();

    std::unique_ptr<AudioPlayer> musicPlayer;
};

}  // namespace wm
