#include "VideoPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>

namespace brevalo {

namespace {

class MediaVideoPlayer : public VideoPlayer {
public:
    MediaVideoPlayer()
    {
        player_.setAudioOutput(&audio_);
        player_.setVideoSink(&sink_);
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& frame) {
            if (frameHandler_ && frame.isValid())
                frameHandler_(frame.toImage());
        });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::InvalidMedia)
                                 fail();
                             if (status == QMediaPlayer::EndOfMedia && endHandler_)
                                 endHandler_();
                         });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_, [this] { fail(); });
        QObject::connect(&player_, &QMediaPlayer::durationChanged, &player_, [this](qint64 duration) {
            if (durationHandler_)
                durationHandler_(std::max<qint64>(0, duration));
        });
    }

    void setSource(const QUrl& url) override
    {
        failed_ = false;
        player_.setSource(url);
    }
    void setMuted(bool muted) override { audio_.setMuted(muted); }
    void seekToStart() override { player_.setPosition(0); }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    Status status() const override
    {
        if (failed_)
            return Status::Failed;
        switch (player_.mediaStatus()) {
        case QMediaPlayer::NoMedia:
        case QMediaPlayer::LoadingMedia:
            return Status::Unknown;
        case QMediaPlayer::InvalidMedia:
            return Status::Failed;
        default:
            return Status::Ready;
        }
    }
    void setFrameHandler(std::function<void(const QImage&)> handler) override { frameHandler_ = std::move(handler); }
    void setEndHandler(std::function<void()> handler) override { endHandler_ = std::move(handler); }
    void setFailureHandler(std::function<void()> handler) override { failureHandler_ = std::move(handler); }
    qint64 durationMs() const override { return std::max<qint64>(0, player_.duration()); }
    void setDurationHandler(std::function<void(qint64)> handler) override { durationHandler_ = std::move(handler); }

private:
    void fail()
    {
        if (failed_)
            return;
        failed_ = true;
        if (failureHandler_)
            failureHandler_();
    }

    QMediaPlayer player_;
    QAudioOutput audio_;
    QVideoSink sink_;
    bool failed_ = false;
    std::function<void(const QImage&)> frameHandler_;
    std::function<void()> endHandler_;
    std::function<void()> failureHandler_;
    std::function<void(qint64)> durationHandler_;
};

}  // namespace

std::unique_ptr<VideoPlayer> makeMediaVideoPlayer()
{
    // Qt's FFmpeg media backend crashes here without an audio device; the host may have chosen already.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    return std::make_unique<MediaVideoPlayer>();
}

}  // namespace brevalo
