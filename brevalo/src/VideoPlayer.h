#pragma once

#include <QImage>
#include <QUrl>

#include <functional>
#include <memory>

namespace brevalo {

// The splash video's player as the splash screen controller uses it.
class VideoPlayer {
public:
    enum class Status { Unknown, Ready, Failed };

    virtual ~VideoPlayer() = default;
    virtual void setSource(const QUrl& url) = 0;
    virtual void setMuted(bool muted) = 0;
    virtual void seekToStart() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    [[nodiscard]] virtual Status status() const = 0;
    // Every new frame, on the main thread.
    virtual void setFrameHandler(std::function<void(const QImage&)> handler) = 0;
    // Once when the clip has played to its end; the player then stays at the end.
    virtual void setEndHandler(std::function<void()> handler) = 0;
    // Once when the clip turns out to be one the player cannot play.
    virtual void setFailureHandler(std::function<void()> handler) = 0;
    // The length the clip declares, 0 while unknown.
    [[nodiscard]] virtual qint64 durationMs() const = 0;
    // Whenever the length the clip declares changes (once it is loaded, usually).
    virtual void setDurationHandler(std::function<void(qint64 durationMs)> handler) = 0;
};

// QMediaPlayer with an audio output and a video sink (video frames come to the frame handler).
[[nodiscard]] std::unique_ptr<VideoPlayer> makeMediaVideoPlayer();

}  // namespace brevalo
