#pragma once

#include "Services.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <vector>

class QWidget;

namespace brevalo {

// Decides when a splash show may start, runs it in every registered window at once, follows the focus
// of those windows to pause and resume it, and posts the splash notifications. Lives on the main thread.
class SplashScreenPresenter : public QObject, public SplashScreenControllerProtocolOutput {
    Q_OBJECT
public:
    enum State {
        SplashScreenStateClosed = -1,
        SplashScreenStateStart = 0,
        SplashScreenStateVideo = 1,
        SplashScreenStateCloseOffered = 2,
        SplashScreenStateVideoEnded = 3,
    };

    explicit SplashScreenPresenter(Services& services, QObject* parent = nullptr);
    ~SplashScreenPresenter() override;

    void showSplashScreens();
    void needForceShowSplashScreens();
    bool addSplashScreenForWindow(QWidget* window, bool withUnity);
    void removeSplashScreenWithWindow(QWidget* window);
    [[nodiscard]] SplashScreenControlling* splashScreenControllerWithWindow(QWidget* window) const;
    void setDefaultVideoWithURL(const QUrl& videoUrl, const QUrl& defaultLinkFromVideoURL);
    void starDownLoad();

    [[nodiscard]] bool isShow() const { return show_; }
    [[nodiscard]] int splashScreenStartCount() const { return splashScreenStartCount_; }
    [[nodiscard]] QVariantMap& splashScreenOptions() { return splashScreenOptions_; }
    [[nodiscard]] std::vector<SplashScreenControlling*> SSControllers() const;

    [[nodiscard]] qint64 waitTime() const { return waitTime_; }
    void setWaitTime(qint64 seconds) { waitTime_ = seconds; }
    [[nodiscard]] qint64 loadTime() const { return loadTime_; }
    void setLoadTime(qint64 seconds) { loadTime_ = seconds; }
    [[nodiscard]] qint64 delayForFirstStart() const { return delayForFirstStart_; }
    void setDelayForFirstStart(qint64 seconds) { delayForFirstStart_ = seconds; }

    // Reports of the controllers.
    void didClickOnVideo() override;
    void didChangeMuted(bool muted) override;
    void didClickClose() override;
    void didVideoEnded() override;
    void didFailToPlayVideo() override;

    // Window notifications of registered windows.
    void windowBecameActive(QWidget* window);
    void windowBecameDisactive(QWidget* window);
    void windowWillClose(QWidget* window);

    // State, for the facade and for tests.
    [[nodiscard]] State stateSplashScreen() const { return state_; }
    [[nodiscard]] int passedTime() const { return passedTime_; }
    [[nodiscard]] bool waitTimeLeft() const { return waitTimeLeft_; }
    [[nodiscard]] bool needShow() const { return needShow_; }
    [[nodiscard]] bool isFocus() const { return isFocus_; }
    [[nodiscard]] bool needsResumeSplashScreen() const { return needsResumeSplashScreen_; }
    [[nodiscard]] bool muted() const { return muted_; }
    [[nodiscard]] QString defaultVideoName() const { return defaultVideoName_; }
    [[nodiscard]] SplashScreenControlling* activeSplashScreenController() const { return active_; }
    [[nodiscard]] SplashScreenControlling* splashScreenControllerWithVideo() const { return videoController_; }

    static constexpr int kStartScreenSeconds = 5;
    static constexpr int kCloseOfferSeconds = 10;

private:
    using TimerId = platform::TimerService::TimerId;

    void forceShowSplashScreens();
    void startShowVideo();
    void showCloseButton();
    void hideSplashScreens();
    void endWaitTimer();
    void pauseSplashScreens();
    void resumeSplashScreen();
    void tick();
    void resumeTimer();
    void refreshCountdown();
    // The one video timer serves the start screen and the video phase; at most one of them is pending.
    void scheduleVideoTimer(qint64 delayMs, void (SplashScreenPresenter::*fire)());
    void startStartScreenTimer(qint64 delayMs);
    void startVideoPhaseTimer(qint64 delayMs);
    void stopVideoTimer();
    void endShowAsClosed();
    // The catalogue entry's beacon under `key`, when the entry has one.
    void sendBeacon(const QString& key);
    void cancel(TimerId& id);
    [[nodiscard]] double secondsSinceStretchStart() const;
    [[nodiscard]] bool isRegistered(QWidget* window) const;
    [[nodiscard]] platform::TimerService& timers() const { return services_.timerService(); }

    Services& services_;
    std::shared_ptr<AdsDownloading> downloader_;
    std::shared_ptr<AdsEventLogging> logger_;

    State state_ = SplashScreenStateStart;
    bool show_ = false;
    bool waitTimeLeft_ = false;
    bool needShow_ = false;
    bool isFocus_ = false;
    bool needsResumeSplashScreen_ = false;
    bool muted_ = false;
    // The close offer of the running show has not come yet (its timer may be stopped by a pause).
    bool closeOfferPending_ = false;
    int splashScreenStartCount_ = 0;
    qint64 delayForFirstStart_ = 0;
    qint64 waitTime_ = 120;
    qint64 loadTime_ = 5;
    int splashScreenStandartDuration_ = 10;
    qint64 startTimerDateMs_ = 0;
    double timeDuration_ = 0;
    int passedTime_ = 0;

    std::vector<std::shared_ptr<SplashScreenControlling>> controllers_;
    SplashScreenControlling* active_ = nullptr;
    SplashScreenControlling* videoController_ = nullptr;

    QUrl defaultVideoUrl_;
    QUrl defaultLinkFromVideoUrl_;
    QString defaultVideoName_;
    QUrl videoUrl_;
    QUrl linkFromVideoUrl_;
    QUrl interstitialVideoUrl_;
    QVariantMap videoInfo_;
    QVariantMap splashScreenOptions_;

    TimerId firstStartTimer_ = 0;
    TimerId prepareTimer_ = 0;
    TimerId videoTimer_ = 0;
    TimerId tickTimer_ = 0;
    TimerId resumeTickTimer_ = 0;
};

}  // namespace brevalo
