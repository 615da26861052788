#pragma once

#include <QString>

#include <functional>

namespace wm {

// One sound opened on one file. Every answer is given at the moment of the call, also where the
// backend loads and plays asynchronously.
class AudioPlayer {
public:
    // `successfully` is false when the sound broke off instead of reaching its end.
    using FinishHandler = std::function<void(bool successfully)>;

    AudioPlayer() = default;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;
    virtual ~AudioPlayer() = default;

    // The file the player was opened on, or "" when it has none.
    [[nodiscard]] virtual QString filePath() const = 0;

    // Takes any value: volumes that are not a number or lie outside 0...1 (a hand-edited setting)
    // are brought into range before they reach the output.
    void setVolume(float volume) { applyVolume(clampedVolume(volume)); }
    [[nodiscard]] virtual float volume() const = 0;

    // How often the sound repeats after its first run; -1 repeats it without end.
    virtual void setNumberOfLoops(int loops) = 0;
    [[nodiscard]] virtual int numberOfLoops() const = 0;

    virtual bool prepareToPlay() = 0;
    // False when playback could not start (for instance with no audio output device).
    virtual bool play() = 0;
    virtual void pause() = 0;
    // A stopped player reports no finish.
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
    // Position in seconds.
    [[nodiscard]] virtual double currentTime() const = 0;

    // Called once when the sound has played to its end. The handler may destroy the player; a backend
    // touches nothing of the player after calling it. Clearing the handler disconnects the player.
    void setFinishHandler(FinishHandler handler) { finishHandler_ = std::move(handler); }

    [[nodiscard]] static float clampedVolume(float volume);

protected:
    virtual void applyVolume(float volume) = 0;
    // The last thing a backend does with `this` in the call chain that reports the end.
    void reportFinish(bool successfully);

private:
    FinishHandler finishHandler_;
};

}  // namespace wm
