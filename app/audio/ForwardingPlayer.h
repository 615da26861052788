#pragma once

#include "audio/AudioPlayer.h"

#include <memory>

namespace wm {

// A player that hands every call to another one it owns, and passes its finish report on. On
// destruction the inner player is disconnected first, so that stopping it cannot look like an end.
class ForwardingPlayer : public AudioPlayer {
public:
    // `inner` may be null: such a player plays nothing.
    explicit ForwardingPlayer(std::unique_ptr<AudioPlayer> inner);
    ~ForwardingPlayer() override;

    [[nodiscard]] QString filePath() const override;
    [[nodiscard]] float volume() const override;
    void setNumberOfLoops(int loops) override;
    [[nodiscard]] int numberOfLoops() const override;
    bool prepareToPlay() override;
    bool play() override;
    void pause() override;
    void stop() override;
    [[nodiscard]] bool isPlaying() const override;
    [[nodiscard]] double currentTime() const override;

protected:
    void applyVolume(float volume) override;
    [[nodiscard]] AudioPlayer* inner() const { return inner_.get(); }

private:
    std::unique_ptr<AudioPlayer> inner_;
};

}  // namespace wm
