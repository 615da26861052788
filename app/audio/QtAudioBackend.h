#pragma once

#include "audio/AudioBackend.h"

namespace wm {

// Plays effects in 16-bit PCM WAV with QSoundEffect, and everything else (".m4a" effects, the music)
// with QMediaPlayer. Without an audio output device a player opens but does not start.
class QtAudioBackend : public AudioBackend {
public:
    QtAudioBackend();

    [[nodiscard]] std::unique_ptr<AudioPlayer> openFile(const QString& path, AudioUse use, QString* error) override;

    // Chooses Qt's GStreamer media backend unless the environment already names one. Call it before
    // the first multimedia object of the process is made.
    static void selectMediaBackend();
    [[nodiscard]] static bool hasOutputDevice();
};

}  // namespace wm
