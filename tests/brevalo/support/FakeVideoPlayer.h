/*
 * Stands in for a video player without decoding anything: commands become entries in a shared log,
 * and the test plays the part of the media engine by calling deliver(), finish(), fail() or
 * declareDuration(). Those call the stored handlers directly, so the controller reacts before they
 * return. Events without a handler are still recorded in the state and log where they have an
 * entry.
 */
#pragma once

#include "VideoPlayer.h"

#include <QStringList>

namespace brevalo::testing {

// Records what the controller asks of its player; `finish()` plays the clip to its end.
class FakeVideoPlayer : public VideoPlayer {
public:
    // The log is held by reference and must outlive the player.
    explicit FakeVideoPlayer(QStringList& log) : log_(log) {}
    // With failOnSource set, the failure handler runs inside this call, so the controller must
    // cope with failure before setSource returns. The flag stays set for later sources.
    void setSource(const QUrl& url) override
    {
        log_.append("source=" + url.toString());
        if (failOnSource)
            fail();
    }
    void setMuted(bool muted) override { log_.append(muted ? "muted=1" : "muted=0"); }
    void seekToStart() override { log_.append("seek=0"); }
    void play() override { log_.append("play"), status_ = Status::Ready; }
    void pause() override { log_.append("pause"); }
    Status status() const override { return status_; }
    void setFrameHandler(std::function<void(const QImage&)> handler) override { frame_ = std::move(handler); }
    void setEndHandler(std::function<void()> handler) override { end_ = std::move(handler); }
    void setFailureHandler(std::function<void()> handler) override { failure_ = std::move(handler); }
    qint64 durationMs() const override { return durationMs_; }
    void setDurationHandler(std::function<void(qint64)> handler) override { duration_ = std::move(handler); }

    void deliver(const QImage& frame)
    {
        if (frame_)
            frame_(frame);
    }
    void finish()
    {
        log_.append("ended");
        if (end_)
            end_();
    }
    // The status changes before the handler runs, so a handler that asks for it sees Failed.
    void fail()
    {
        log_.append("failed");
        status_ = Status::Failed;
        if (failure_)
            failure_();
    }
    // The next setSource finds at once that the clip cannot be played.
    bool failOnSource = false;

    // The value is stored first, so durationMs() is already right inside the handler. It is 0
    // until then.
    void declareDuration(qint64 ms)
    {
        durationMs_ = ms;
        if (duration_)
            duration_(ms);
    }

private:
    QStringList& log_;
    Status status_ = Status::Unknown;
    std::function<void(const QImage&)> frame_;
    std::function<void()> end_;
    std::function<void()> failure_;
    std::function<void(qint64)> duration_;
    qint64 durationMs_ = 0;
};

}  // namespace brevalo::testing
