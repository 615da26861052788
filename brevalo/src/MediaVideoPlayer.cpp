#include "VideoPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>

#include <brevalo/Brevalo.h>

#include <algorithm>
#include <utility>

namespace brevalo {

namespace {

class MediaVideoPlayer : public VideoPlayer {
public:
    MediaVideoPlayer()
    {
        player_.setAudioOutput(&audio_);
        player_.setVideoSink(&sink_);
        // The sink hands each frame over while the media framework's streaming thread waits for it, and
        // that thread gives the whole clip up as broken ("Internal data stream error") when the hand-over
        // is still going on after 0.3 s. Turning a frame into an image can take that long (the first
        // conversion sets up Qt's converter), so the frame is only kept here and turned into an image on
        // the next turn of the event loop; a frame that a newer one replaces before then is not shown.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& frame) {
            if (!frame.isValid())
                return;
            const bool handOverDue = pendingFrame_.isValid();
            pendingFrame_ = frame;
            if (!handOverDue)
                QMetaObject::invokeMethod(
                    &sink_, [this] { handOverFrame(); }, Qt::QueuedConnection);
        });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::InvalidMedia)
                                 fail();
                             if (status == QMediaPlayer::EndOfMedia && endHandler_)
                                 endHandler_();
                         });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_, [this] {
            Brevalo::LOG(QStringLiteral("ERROR"),
                         QStringLiteral("video %1: %2").arg(player_.source().toString(), player_.errorString()));
            fail();
        });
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
    void handOverFrame()
    {
        const QVideoFrame frame = std::exchange(pendingFrame_, QVideoFrame());
        if (frameHandler_ && frame.isValid())
            frameHandler_(frame.toImage());
    }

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
    QVideoFrame pendingFrame_;  // the newest frame, until it is handed over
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
