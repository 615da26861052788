#pragma once

#include "Services.h"
#include "VideoPlayer.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>
#include <QWidget>

#include <memory>

class QLabel;
class QAbstractButton;

namespace brevalo {

class ColoredView;
class ScaledImageView;
class SplashScreenLabelsView;
class TimeProgressView;
class CloseButtonCell;
class ColoredButtonCell;
class SplashKeyboard;
class VideoFrameView;

// One registered window's splash screen: a view laid over the window's content (the central widget of
// a QMainWindow, else the window) that switches between the start, video and end screens as the
// presenter says, plays the video and reports the user's actions. While it shows, the window's keys are
// the splash's (SplashKeyboard). Main thread only.
class SplashScreenController : public QObject, public SplashScreenControlling {
    Q_OBJECT
public:
    enum SplashViewState { SplashViewStateStart = 1, SplashViewStateVideo = 2, SplashViewStateEnd = 3 };

    SplashScreenController(QWidget* window, bool isUnityWindow, Services& services = Services::current());
    ~SplashScreenController() override;

    [[nodiscard]] static QImage appIcon();

    QWidget* window() const override { return window_; }
    void setOutput(SplashScreenControllerProtocolOutput* output) override { output_ = output; }
    [[nodiscard]] bool isUnityWindow() const { return isUnityWindow_; }

    void setTopInset(double inset) override;
    void setIcon(const QImage& icon) override;
    void setTextColor(const QColor& color) override;
    void setBackgroundColor(const QColor& color) override;
    void setBackgroundImage(const QImage& image) override;
    void setBackgroundImageScaling(unsigned int scaling) override;
    void setTimerTextColor(const QColor& color) override;
    void setTimerBackgroundColor(const QColor& color) override;
    void setTimerBorderColor(const QColor& color) override;
    void setTimerProgressColor(const QColor& color) override;
    void setTimerBorderWidth(double width) override;
    void setTimerProgressWidth(double width) override;
    void setHiddenIcon(bool hidden) override { hiddenIcon_ = hidden; }
    void setHiddenIconAfterVideo(bool hidden) override { hiddenIconAfterVideo_ = hidden; }
    void setHiddenIconBeforeVideo(bool hidden) override { hiddenIconBeforeVideo_ = hidden; }
    void setHiddenBackgroundImage(bool hidden) override { hiddenBackgroundImage_ = hidden; }
    void setHiddenBackgroundImageAfterVideo(bool hidden) override { hiddenBackgroundImageAfterVideo_ = hidden; }
    void setHiddenBackgroundImageBeforeVideo(bool hidden) override { hiddenBackgroundImageBeforeVideo_ = hidden; }

    void startTimerViewFromSec(int fromSec, int endSec) override;
    void startVideoTimerViewFromSec(int fromSec, int endSec) override;
    void showStartScreen() override;
    void showVideo() override;
    void showEndScreen() override;
    void hide() override;
    void removeFromWindow() override;
    void pauseShow() override;
    void continueShow() override;
    void pauseShowVideo() override;
    void continueShowVideo() override;
    void setTimerText(const QString& text) override;
    void setVideoTimerText(const QString& text) override;
    void setVideoUrl(const QUrl& url) override { videoUrl_ = url; }
    void setInterstitialUrl(const QUrl& url) override { interstitialUrl_ = url; }
    void setMuted(bool muted) override;

    [[nodiscard]] bool isMuted() const { return muted_; }
    [[nodiscard]] double topInset() const { return topInset_; }
    [[nodiscard]] bool canShowEnd() const { return canShowEnd_; }
    [[nodiscard]] QWidget* view() const;
    [[nodiscard]] VideoPlayer* player() const { return player_.get(); }

    // How long a video may play (paused time not counted): twice the length it declares, at most
    // kLongestVideoLimitMs, or kUndeclaredVideoLimitMs while it declares none. Past it the video counts as
    // ended.
    static constexpr qint64 kUndeclaredVideoLimitMs = 60'000;
    static constexpr qint64 kLongestVideoLimitMs = 10 * 60'000;
    [[nodiscard]] static qint64 videoLimitMs(qint64 declaredMs);

    // Switches the subviews to a screen (1 start, 2 video, 3 end); other values change nothing.
    void swapViewForState(int state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Called off the main thread, sends the step there instead and answers true.
    bool deferredToMainThread(void (SplashScreenController::*step)());
    // The window deletes the splash view and its children with itself; from then on every call does nothing.
    [[nodiscard]] bool viewsGone() const;
    // Applies a change to both countdown rings (the start screen's and the video's) while the views live.
    template <typename Change> void forEachRing(Change change);
    void placeView();
    void layoutView();
    void closeSplashScreen();
    void soundOnOff(bool muted);
    void goToURLForBanner();
    void videoDidEnd();
    void videoDidFail();
    void releasePlayer();
    // The playing time of the video, against its limit.
    void startVideoClock();
    void stopVideoClock();
    void checkVideoLimit();

    Services& services_;
    QPointer<QWidget> window_;
    bool isUnityWindow_ = false;
    SplashScreenControllerProtocolOutput* output_ = nullptr;

    QPointer<ColoredView> view_;
    ScaledImageView* bgImage_ = nullptr;
    ScaledImageView* iconImageView_ = nullptr;
    ScaledImageView* interstitialImage_ = nullptr;
    VideoFrameView* splashScreenPlayerView_ = nullptr;
    SplashScreenLabelsView* lablesView_ = nullptr;
    QAbstractButton* urlButton_ = nullptr;
    QLabel* timeVideoLabel_ = nullptr;
    TimeProgressView* videoProgressView_ = nullptr;
    ColoredButtonCell* soundButton_ = nullptr;
    CloseButtonCell* closeButton_ = nullptr;
    SplashKeyboard* keyboard_ = nullptr;

    std::unique_ptr<VideoPlayer> player_;
    QUrl videoUrl_;
    QUrl interstitialUrl_;
    bool muted_ = false;
    double topInset_ = 0;
    bool iconSet_ = false;
    bool canShowEnd_ = true;
    bool videoEnded_ = false;
    qint64 videoPlayedMs_ = 0;
    qint64 videoPlayingSinceMs_ = -1;  // -1 while the video does not play
    platform::TimerService::TimerId videoLimitTimer_ = 0;
    bool hiddenIcon_ = false, hiddenIconAfterVideo_ = false, hiddenIconBeforeVideo_ = false;
    bool hiddenBackgroundImage_ = false, hiddenBackgroundImageAfterVideo_ = false,
         hiddenBackgroundImageBeforeVideo_ = false;

    // The window's size limits before this controller fixed its size for a show.
    bool changedWindow_ = false;
    QSize oldMinimumSize_;
    QSize oldMaximumSize_;
};

}  // namespace brevalo
