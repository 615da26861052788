#pragma once

#include "audio/SoundManager.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace wm {

// The sound-effect engine: plays a sound from the bundle by name under an ID (one live player per ID)
// at the shared effect volume, and sets and reports that volume. Main thread only.
class SoundSystem {
public:
    using Selector = SoundManager::Selector;

    static void Play(const QString& name);
    static void Play(const QString& name, const QString& ID);
    static void Play(const QString& name, const QString& ID, std::shared_ptr<QObject> observer,
                     const Selector& selector);
    static void Play(const QString& name, const QString& ID, float volumePercent);
    static void Play(const QString& name, const QString& ID, float volumePercent, std::shared_ptr<QObject> observer,
                     const Selector& selector);
    // Plays under the sender's identifier, its object name; a sender without one gets a fresh ID.
    static void Play(const QString& name, const QObject* sender);

    static void Mute(bool on);
    static void SetVolume(float volume);
    static void SetBorderVolume(float volume);
    // Sets the volume only while no volume has been stored.
    static void SetDefaultVolume(float volume);
    // `defaultVolume` is a percentage of `borderVolume`.
    static void SetParams(float borderVolume, float defaultVolume);
    // Turns the console line of each new player on or off.
    static void DebugInfo(bool on);
    [[nodiscard]] static AudioPlayer* GetSoundPlayer(const QString& ID);
    // Empties the registry; its players fall silent.
    static void remove();

    [[nodiscard]] static bool inPlay();
    [[nodiscard]] static bool isMuted();
    [[nodiscard]] static float borderVolume();
    // The effective volume: 0 while muted.
    [[nodiscard]] static float currentVolume();
    // The file name of the player registered under the ID, such as "tap.wav".
    [[nodiscard]] static std::optional<QString> fileName(const QString& ID);

    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

private:
    // Finds the sound, makes its player and starts it.
    explicit SoundSystem(const QString& soundName);
    static void log(const QString& item);
    // Makes the player and hands it to the registry; `ID` is asked for once the sound has started.
    static void play(const QString& name, const std::function<QString(const EPlayer*)>& ID, float volumePercent,
                     std::shared_ptr<QObject> observer, const Selector& selector);

    static const QStringList avalibleExtensions;

    std::unique_ptr<EPlayer> _soundPlayer;
};

// The tap of a button, a toolbar item or a tile: the sound "tap" under the ID "tap".
void playTap();

}  // namespace wm
