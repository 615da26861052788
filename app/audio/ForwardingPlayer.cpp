/*
 * Passes calls down to an owned player and its finish report back up, with fixed answers when
 * there is no inner player.
 */
#include "audio/ForwardingPlayer.h"

namespace wm {

ForwardingPlayer::ForwardingPlayer(std::unique_ptr<AudioPlayer> inner) : inner_(std::move(inner))
{
    // The handler captures this object, so it must be cleared before the object goes; the
    // destructor does that.
    if (inner_)
        inner_->setFinishHandler([this](bool successfully) { reportFinish(successfully); });
}

ForwardingPlayer::~ForwardingPlayer()
{
    if (!inner_)
        return;
    inner_->setFinishHandler({});
    inner_->stop();
}

QString ForwardingPlayer::filePath() const
{
    return inner_ ? inner_->filePath() : QString();
}

float ForwardingPlayer::volume() const
{
    // Without an inner player this stays 1, whatever volume was set, as applyVolume() then stores
    // nothing.
    return inner_ ? inner_->volume() : 1.0f;
}

void ForwardingPlayer::setNumberOfLoops(int loops)
{
    if (inner_)
        inner_->setNumberOfLoops(loops);
}

int ForwardingPlayer::numberOfLoops() const
{
    return inner_ ? inner_->numberOfLoops() : 0;
}

bool ForwardingPlayer::prepareToPlay()
{
    return inner_ && inner_->prepareToPlay();
}

bool ForwardingPlayer::play()
{
    return inner_ && inner_->play();
}

void ForwardingPlayer::pause()
{
    if (inner_)
        inner_->pause();
}

void ForwardingPlayer::stop()
{
    if (inner_)
        inner_->stop();
}

bool ForwardingPlayer::isPlaying() const
{
    return inner_ && inner_->isPlaying();
}

double ForwardingPlayer::currentTime() const
{
    return inner_ ? inner_->currentTime() : 0.0;
}

void ForwardingPlayer::applyVolume(float volume)
{
    // Goes through the public setVolume() because applyVolume() is protected in AudioPlayer;
    // clamping the value a second time changes nothing.
    if (inner_)
        inner_->setVolume(volume);
}

}  // namespace wm
