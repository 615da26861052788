#pragma once

// The seams between the facade, the splash presenter and the parts they drive: the catalogue client,
// the beacon logger, the bottom banner and the splash screen controller. Each has a small interface
// here; the real classes implement them, tests put fakes in their place through Services::current().

#include <platform/TimerService.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

class QWidget;

namespace brevalo {

class VideoPlayer;

// The catalogue client as the splash presenter sees it.
class AdsDownloading {
public:
    virtual ~AdsDownloading() = default;
    // Starts fetching the catalogue and the chosen video.
    virtual void downloadVideo() = 0;
    // The last completely downloaded video file, or an invalid QUrl.
    [[nodiscard]] virtual QUrl videoURL() const = 0;
    // The chosen video's store link.
    [[nodiscard]] virtual QUrl linkVideoURL() const = 0;
    // The chosen video's end-screen picture.
    [[nodiscard]] virtual QUrl interstitialVideoURL() const = 0;
    // The chosen video's catalogue entry ("imp_stat", "click_stat", "ZAVAppName", ...), empty when none.
    [[nodiscard]] virtual QVariantMap videoInfo() const = 0;
    // The application name behind a store path ("/app/id42"); blocks while it asks the store, so it is
    // called off the main thread.
    [[nodiscard]] virtual QString appNameFromMarketLink(const QString& path, bool isWeb) = 0;
};

// The beacon logger.
class AdsEventLogging {
public:
    virtual ~AdsEventLogging() = default;
    virtual void logEventWithURL(const QUrl& url) = 0;
};

// One window's bottom banner as the facade sees it.
class BannerControlling {
public:
    virtual ~BannerControlling() = default;
    [[nodiscard]] virtual QWidget* window() const = 0;
    virtual void setHeight(double height) = 0;
    virtual void setBottomInset(double inset) = 0;
    virtual void setCenterXInset(double inset) = 0;
};

// What a splash screen controller reports to the presenter.
class SplashScreenControllerProtocolOutput {
public:
    virtual ~SplashScreenControllerProtocolOutput() = default;
    virtual void didClickOnVideo() = 0;
    virtual void didChangeMuted(bool muted) = 0;
    virtual void didClickClose() = 0;
    virtual void didVideoEnded() = 0;
    // The video could not be played: the show goes on as one without a video.
    virtual void didFailToPlayVideo() {}
};

// One registered window's splash screen as the presenter drives it.
class SplashScreenControlling {
public:
    virtual ~SplashScreenControlling() = default;
    [[nodiscard]] virtual QWidget* window() const = 0;
    virtual void setOutput(SplashScreenControllerProtocolOutput* output) = 0;

    virtual void setTopInset(double inset) = 0;
    virtual void setIcon(const QImage& icon) = 0;
    virtual void setTextColor(const QColor& color) = 0;
    virtual void setBackgroundColor(const QColor& color) = 0;
    virtual void setBackgroundImage(const QImage& image) = 0;
    virtual void setBackgroundImageScaling(unsigned int scaling) = 0;
    virtual void setTimerTextColor(const QColor& color) = 0;
    virtual void setTimerBackgroundColor(const QColor& color) = 0;
    virtual void setTimerBorderColor(const QColor& color) = 0;
    virtual void setTimerProgressColor(const QColor& color) = 0;
    virtual void setTimerBorderWidth(double width) = 0;
    virtual void setTimerProgressWidth(double width) = 0;
    virtual void setHiddenIcon(bool hidden) = 0;
    virtual void setHiddenIconAfterVideo(bool hidden) = 0;
    virtual void setHiddenIconBeforeVideo(bool hidden) = 0;
    virtual void setHiddenBackgroundImage(bool hidden) = 0;
    virtual void setHiddenBackgroundImageAfterVideo(bool hidden) = 0;
    virtual void setHiddenBackgroundImageBeforeVideo(bool hidden) = 0;

    virtual void startTimerViewFromSec(int fromSec, int endSec) = 0;
    virtual void startVideoTimerViewFromSec(int fromSec, int endSec) = 0;
    virtual void showStartScreen() = 0;
    virtual void showVideo() = 0;
    virtual void showEndScreen() = 0;
    virtual void hide() = 0;
    virtual void removeFromWindow() = 0;
    virtual void pauseShow() = 0;
    virtual void continueShow() = 0;
    virtual void pauseShowVideo() = 0;
    virtual void continueShowVideo() = 0;
    virtual void setTimerText(const QString& text) = 0;
    virtual void setVideoTimerText(const QString& text) = 0;
    virtual void setVideoUrl(const QUrl& url) = 0;
    virtual void setInterstitialUrl(const QUrl& url) = 0;
    virtual void setMuted(bool muted) = 0;
};

// The factories and system hooks the library runs on. Tests replace members of current() before the
// facade is first used (every test runs in a process of its own).
struct Services {
    std::function<std::shared_ptr<AdsDownloading>()> makeDownloader;
    std::function<std::shared_ptr<AdsEventLogging>()> makeEventLogger;
    std::function<std::unique_ptr<BannerControlling>(QWidget* window)> makeBanner;
    std::function<std::shared_ptr<SplashScreenControlling>(QWidget* window, bool isUnityWindow)> makeSplashController;
    // The splash video's player; a new one for every video.
    std::function<std::unique_ptr<VideoPlayer>()> makeVideoPlayer;
    // Opens a link that passed the store-link check (StoreLinks.h); QDesktopServices by default.
    std::function<void(const QUrl&)> openUrl;
    // The window that has the keyboard focus; QApplication::activeWindow() by default.
    std::function<QWidget*()> keyWindow;
    // Every timer of the library; TimerService::system() when null.
    platform::TimerService* timers = nullptr;

    static Services& current();

    [[nodiscard]] platform::TimerService& timerService() const;
    // The catalogue client and the beacon logger exist once per process, shared by the splash
    // presenter and every banner; made on first use.
    [[nodiscard]] std::shared_ptr<AdsDownloading> downloader();
    [[nodiscard]] std::shared_ptr<AdsEventLogging> eventLogger();

private:
    std::shared_ptr<AdsDownloading> downloader_;
    std::shared_ptr<AdsEventLogging> eventLogger_;
};

// The production set: fills every factory with the library's real classes.
void installDefaultServices(Services& services);

}  // namespace brevalo
