#pragma once

#include "audio/AudioBackend.h"

namespace wm {

// Plays effects in 16-bit PCM WAV with QSoundEffect, and everything else (".m4a" effects, the music)
// with QMediaPlayer. Without an audio output device a player opens but does not start.
class QtAudioBackend : public AudioBackend {
public:
    QtAudioBackend();

    [[nodiscard]] std::unique_ptr<AudioPlayer> openFile(const QString& path, AudioUse use, QString* error) override;

    // Chooses Qt's GStreamer media backend unless the environment already names one, and from then on
    // lets the media framework's "No audio device detected" reach the console once per run. Call it
    // before the first multimedia object of the process is made.
    static void selectMediaBackend();
    [[nodiscard]] static bool hasOutputDevice();
    // From now on, media players (music, ".m4a" effects) opened before the first window of the
    // application has been painted, or within a second, are made only then: starting the media framework
    // no longer holds up that first frame. Meanwhile such a player keeps what it is asked (volume, loops,
    // play, pause, stop) and applies it when it is made; its play() answers true, and missing output
    // ends it then, as an unplayable file does. Call it once the application object exists.
    static void holdMediaPlayersUntilFirstFrame();
};

}  // namespace wm
