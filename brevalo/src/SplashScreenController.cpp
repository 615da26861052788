/*
 * Builds the splash from child widgets under one root view, lays that view over the host window
 * and moves it through a start, a video and an end screen. swapViewForState decides which pieces
 * show; the three show methods call it, first re-queueing themselves if they were called off the
 * main thread. Clicks, the end of the clip and its failure go out through output_, and nothing
 * here moves to the next screen by itself. canShowEnd_, videoEnded_ and the video clock carry the
 * clip's state between calls. hide undoes what showStartScreen did to the window.
 */
#include "SplashScreenController.h"

#include "BrevaloResources.h"
#include "SplashKeyboard.h"
#include "SplashScreenLabelsView.h"
#include "SplashWidgets.h"
#include "TimeProgressView.h"

#include <brevalo/BrevaloHelpers.h>

#include <platform/MainQueue.h>

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QThread>

#include <algorithm>

namespace brevalo {

namespace {

constexpr int kMargin = 16;
constexpr int kRingSize = 44;
constexpr int kButtonSize = 36;
constexpr int kIconSize = 96;
constexpr int kLabelsHeight = 72;

// ensureResources runs before the path is read; a name without a picture gives a null image.
QImage resourceImage(const QString& name)
{
    ensureResources();
    return QImage(QStringLiteral(":/brevalo/buttons/%1.png").arg(name));
}

// A button that draws nothing: the whole splash surface as one click target.
class ClickSurface : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // QAbstractButton leaves paintEvent pure virtual, so the class needs this body; being empty,
    // it lets the pieces below show through.
    void paintEvent(QPaintEvent*) override {}
};

// QLabel draws plain text with the WindowText role; changing a copy of its palette leaves the
// other roles as they were.
void setTextColorOf(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace

SplashScreenController::SplashScreenController(QWidget* window, bool isUnityWindow, Services& services)
    : services_(services), window_(window), isUnityWindow_(isUnityWindow)
{
    platform::TimerService* timers = &services_.timerService();
    view_ = new ColoredView;
    view_->setObjectName(QStringLiteral("SplashScreenController"));

    bgImage_ = new ScaledImageView(view_);
    bgImage_->setObjectName(QStringLiteral("bgImage"));
    iconImageView_ = new ScaledImageView(view_);
    iconImageView_->setObjectName(QStringLiteral("iconImageView"));
    iconImageView_->setImageScaling(3);
    interstitialImage_ = new ScaledImageView(view_);
    interstitialImage_->setObjectName(QStringLiteral("interstitialImage"));
    interstitialImage_->setImageScaling(3);
    splashScreenPlayerView_ = new VideoFrameView(view_);
    splashScreenPlayerView_->setObjectName(QStringLiteral("splashScreenPlayerView"));
    lablesView_ = new SplashScreenLabelsView(view_, timers);

    // The whole surface is the click target; the controls above it take their own clicks.
    auto* surface = new ClickSurface(view_);
    surface->setObjectName(QStringLiteral("urlButton"));
    // Without this a click on the surface could take the keyboard focus, and only the close button
    // is meant to have it.
    surface->setFocusPolicy(Qt::NoFocus);
    surface->setCursor(Qt::PointingHandCursor);
    urlButton_ = surface;

    videoProgressView_ = new TimeProgressView(view_, timers);
    videoProgressView_->setObjectName(QStringLiteral("videoProgressView"));
    timeVideoLabel_ = SplashScreenLabelsView::makeCountdownLabel(view_, QStringLiteral("timeVideoLabel"));

    soundButton_ = new ColoredButtonCell(view_);
    soundButton_->setObjectName(QStringLiteral("soundButton"));
    // Checked means muted: a click flips the state first, and the new value goes to soundOnOff.
    soundButton_->setCheckable(true);
    soundButton_->circle = true;
    soundButton_->cornerRadius = kButtonSize / 2.0;
    soundButton_->image = resourceImage(QStringLiteral("sound_on"));
    soundButton_->checkedImage = resourceImage(QStringLiteral("sound_off"));
    closeButton_ = new CloseButtonCell(view_);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    closeButton_->setImage(resourceImage(QStringLiteral("close")));

    // Drawing order, bottom to top.
    for (QWidget* w : std::initializer_list<QWidget*>{bgImage_, iconImageView_, interstitialImage_,
                                                      splashScreenPlayerView_, lablesView_, urlButton_,
                                                      videoProgressView_, timeVideoLabel_, soundButton_, closeButton_})
        w->raise();

    // Tab reaches the close button once it is offered; nothing else of the splash takes the keyboard.
    closeButton_->setFocusPolicy(Qt::TabFocus);
    // Being a child of the controller, the keyboard object cannot outlive the `this` its callback
    // captures.
    keyboard_ = new SplashKeyboard(
        view_, closeButton_, [this] { closeSplashScreen(); }, this);

    connect(closeButton_, &QAbstractButton::clicked, this, [this] { closeSplashScreen(); });
    connect(soundButton_, &QAbstractButton::clicked, this, [this](bool checked) { soundOnOff(checked); });
    connect(urlButton_, &QAbstractButton::clicked, this, [this] { goToURLForBanner(); });
    // This covers the root view's own resizes; placeView adds the same filter to the host widget.
    view_->installEventFilter(this);

    lablesView_->textCommentFieldFirst->setText(ZAVStringFromKey(QStringLiteral("ApplicationWillBeLaunchedTextFirst")));
    lablesView_->textCommentFieldSecond->setText(
        ZAVStringFromKey(QStringLiteral("ApplicationWillBeLaunchedTextSecond")));
    for (QWidget* w : std::initializer_list<QWidget*>{closeButton_, splashScreenPlayerView_, timeVideoLabel_,
                                                      videoProgressView_, soundButton_, interstitialImage_})
        w->hide();

    // Queued so that an icon handed over right after construction wins: iconSet_ is read when the
    // step runs, not now. The QPointer turns the step into nothing if the controller is destroyed
    // first.
    QPointer<SplashScreenController> self(this);
    platform::MainQueue::async([self] {
        if (self && self->view_ && !self->iconSet_)
            self->iconImageView_->setImage(appIcon());
    });
    // Comes last because layoutView positions all the child widgets created above.
    placeView();
}

// Returns true when the step was queued for the main thread, and the caller must then return at
// once. The queued call enters the same method again, finds itself on the main thread, gets false
// and does the work. Without an application object the step runs in place.
bool SplashScreenController::deferredToMainThread(void (SplashScreenController::*step)())
{
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return false;
    QPointer<SplashScreenController> self(this);
    platform::MainQueue::async([self, step] {
        if (self)
            (self.data()->*step)();
    });
    return true;
}

// releasePlayer has to run here because the player's handlers capture a bare `this`. The root view
// may already have died with its parent widget; the pointer is then null and the delete does
// nothing.
SplashScreenController::~SplashScreenController()
{
    stopVideoClock();
    releasePlayer();
    if (window_)
        window_->removeEventFilter(this);
    delete view_.data();
}

// Asks for 192 by 192 pixels, twice the side the icon is laid out at; the icon may supply less. It
// goes through QPixmap, so call it on the GUI thread.
QImage SplashScreenController::appIcon()
{
    const QIcon icon = QApplication::windowIcon();
    return icon.isNull() ? QImage() : icon.pixmap(QSize(kIconSize * 2, kIconSize * 2)).toImage();
}

QWidget* SplashScreenController::view() const
{
    return view_;
}

void SplashScreenController::placeView()
{
    if (!window_ || !view_)
        return;
    // A QMainWindow lends its central widget as host, which leaves its menu and tool bars
    // uncovered; any other window is the host itself.
    auto* mainWindow = qobject_cast<QMainWindow*>(window_.data());
    QWidget* host = mainWindow && mainWindow->centralWidget() ? mainWindow->centralWidget() : window_.data();
    view_->setParent(host);
    host->installEventFilter(this);
    // The splash stays hidden until swapViewForState shows it.
    view_->hide();
    layoutView();
}

// Recomputes every position from the host's present size, so it can be called at any time. With an
// 800 by 600 host and no inset, the icon's top is 600 * 2 / 5 - 96 = 144, the labels start at 144
// + 96 + 16 = 256, and the ring's corner is at x = 800 - 16 - 44 = 740.
void SplashScreenController::layoutView()
{
    if (!view_ || !view_->parentWidget())
        return;
    const QRect host = view_->parentWidget()->rect();
    const int inset = int(topInset_);
    // An inset taller than the host gives height 0, not a negative one.
    view_->setGeometry(0, inset, host.width(), std::max(0, host.height() - inset));

    const QRect bounds = view_->rect();
    for (QWidget* w :
         std::initializer_list<QWidget*>{bgImage_, interstitialImage_, splashScreenPlayerView_, urlButton_})
        w->setGeometry(bounds);
    // In a low view the margin wins: at height 200 the formula gives 80 - 96 = -16, so the icon
    // starts at 16.
    const int iconTop = std::max(kMargin, bounds.height() * 2 / 5 - kIconSize);
    iconImageView_->setGeometry((bounds.width() - kIconSize) / 2, iconTop, kIconSize, kIconSize);
    lablesView_->setGeometry(0, iconTop + kIconSize + kMargin, bounds.width(), kLabelsHeight);
    const QRect corner(bounds.width() - kMargin - kRingSize, kMargin, kRingSize, kRingSize);
    videoProgressView_->setGeometry(corner);
    timeVideoLabel_->setGeometry(corner);
    QRect close(0, 0, kButtonSize, kButtonSize);
    // The close button shares the ring's centre, since showEndScreen can put it in the countdown's
    // place.
    close.moveCenter(corner.center());
    closeButton_->setGeometry(close);
    soundButton_->setGeometry(kMargin, bounds.height() - kMargin - kButtonSize, kButtonSize, kButtonSize);
}

bool SplashScreenController::eventFilter(QObject* watched, QEvent* event)
{
    // layoutView resizes the root view, which can bring this filter in again; the second pass sets
    // the same geometry, which sends no further resize, so the recursion ends. The event is
    // observed, not consumed.
    if (event->type() == QEvent::Resize && view_ && (watched == view_->parentWidget() || watched == view_.data()))
        layoutView();
    return QObject::eventFilter(watched, event);
}

// --- look ---

void SplashScreenController::setTopInset(double inset)
{
    topInset_ = inset;
    layoutView();
}

// The pieces are children of the root view and die with it, so this one check must come before any
// use of them.
bool SplashScreenController::viewsGone() const
{
    return !view_;
}

// Gives the start screen's ring and the video ring the same change, so the two stay alike
// whichever is on screen.
template <typename Change> void SplashScreenController::forEachRing(Change change)
{
    if (viewsGone())
        return;
    for (TimeProgressView* ring : {lablesView_->timeProgressView, videoProgressView_})
        change(*ring);
}

void SplashScreenController::setIcon(const QImage& icon)
{
    if (viewsGone())
        return;
    // A new controller is handed "no icon" when the host set none; the application's icon is then due.
    iconSet_ = !icon.isNull();
    // The application's icon comes only from the step queued in the constructor; passing a null
    // image here later does not fetch it again.
    iconImageView_->setImage(icon);
}

void SplashScreenController::setTextColor(const QColor& color)
{
    if (viewsGone())
        return;
    setTextColorOf(lablesView_->textCommentFieldFirst, color);
    setTextColorOf(lablesView_->textCommentFieldSecond, color);
}

void SplashScreenController::setBackgroundColor(const QColor& color)
{
    if (viewsGone())
        return;
    view_->setColor(color);
}

void SplashScreenController::setBackgroundImage(const QImage& image)
{
    if (viewsGone())
        return;
    bgImage_->setImage(image);
}

void SplashScreenController::setBackgroundImageScaling(unsigned int scaling)
{
    if (viewsGone())
        return;
    bgImage_->setImageScaling(scaling);
}

void SplashScreenController::setTimerTextColor(const QColor& color)
{
    if (viewsGone())
        return;
    setTextColorOf(lablesView_->timeLabel, color);
    setTextColorOf(timeVideoLabel_, color);
}

void SplashScreenController::setTimerBackgroundColor(const QColor& color)
{
    forEachRing([&](TimeProgressView& ring) { ring.setBackgroundColor(color); });
}

void SplashScreenController::setTimerBorderColor(const QColor& color)
{
    forEachRing([&](TimeProgressView& ring) { ring.setBackgroundProgressColor(color); });
}

void SplashScreenController::setTimerProgressColor(const QColor& color)
{
    forEachRing([&](TimeProgressView& ring) { ring.setProgressColor(color); });
}

void SplashScreenController::setTimerBorderWidth(double width)
{
    forEachRing([&](TimeProgressView& ring) { ring.setWidthBorder(width); });
}

void SplashScreenController::setTimerProgressWidth(double width)
{
    forEachRing([&](TimeProgressView& ring) { ring.setWidthProgress(width); });
}

void SplashScreenController::setTimerText(const QString& text)
{
    if (viewsGone())
        return;
    lablesView_->timeLabel->setText(text);
}

void SplashScreenController::setVideoTimerText(const QString& text)
{
    if (viewsGone())
        return;
    timeVideoLabel_->setText(text);
}

void SplashScreenController::setMuted(bool muted)
{
    if (viewsGone())
        return;
    // The value is kept even without a player, because showVideo gives it to the next one.
    muted_ = muted;
    // setChecked does not emit clicked, the signal connected to soundOnOff, so a change made here
    // is not reported back to output_.
    soundButton_->setChecked(muted);
    if (player_ && player_->status() != VideoPlayer::Status::Unknown)
        player_->setMuted(muted);
}

// --- screens ---

void SplashScreenController::swapViewForState(int state)
{
    if (viewsGone())
        return;
    // A state outside the start-to-end range leaves the screen as it is.
    if (state < SplashViewStateStart || state > SplashViewStateEnd)
        return;
    const bool start = state == SplashViewStateStart;
    const bool video = state == SplashViewStateVideo;
    const bool end = state == SplashViewStateEnd;
    const bool endPicture = !interstitialUrl_.isEmpty();
    view_->show();
    // Runs on every change of screen; after the first call the keyboard object is already covering
    // and only stores the window again.
    keyboard_->cover(window_);
    splashScreenPlayerView_->setVisible(video);
    timeVideoLabel_->setVisible(video);
    videoProgressView_->setVisible(video);
    soundButton_->setVisible(video);
    // This also switches the keyboard: SplashKeyboard lets Escape and Tab act only while the close
    // button is shown.
    closeButton_->setVisible(end);
    interstitialImage_->setVisible(end && endPicture);
    lablesView_->setVisible(start);
    // Both stay false for the video screen, so neither icon nor background picture lies behind the
    // clip.
    bool iconShown = false;
    bool pictureShown = false;
    if (start) {
        iconShown = !(hiddenIcon_ || hiddenIconBeforeVideo_);
        pictureShown = !(hiddenBackgroundImage_ || hiddenBackgroundImageBeforeVideo_);
    } else if (end) {
        // An end picture replaces both icon and background. Without one, the "after video" flags
        // count here and the "before video" flags on the start screen: with only
        // hiddenIconAfterVideo_ set, the icon shows at the start and is gone at the end.
        iconShown = !(endPicture || hiddenIcon_ || hiddenIconAfterVideo_);
        pictureShown = !(endPicture || hiddenBackgroundImage_ || hiddenBackgroundImageAfterVideo_);
    }
    iconImageView_->setVisible(iconShown);
    bgImage_->setVisible(pictureShown);
}

void SplashScreenController::showStartScreen()
{
    if (deferredToMainThread(&SplashScreenController::showStartScreen))
        return;
    if (viewsGone())
        return;
    // With no clip begun, showEndScreen may go straight to the full end screen.
    canShowEnd_ = true;
    // The window keeps its size while the splash covers it; `hide` gives back what was there.
    if (window_) {
        // Only the first call saves the limits. A second one would read back the fixed size set
        // below, and hide would then leave the window unable to resize.
        if (!changedWindow_) {
            oldMinimumSize_ = window_->minimumSize();
            oldMaximumSize_ = window_->maximumSize();
            changedWindow_ = true;
        }
        window_->setFixedSize(window_->size());
    }
    swapViewForState(SplashViewStateStart);
    // Widgets added to the host since the splash was placed would otherwise lie above it.
    view_->raise();
}

void SplashScreenController::showVideo()
{
    if (deferredToMainThread(&SplashScreenController::showVideo))
        return;
    if (viewsGone())
        return;
    // Stays false until the clip ends or fails; meanwhile showEndScreen only offers the close
    // button.
    canShowEnd_ = false;
    videoEnded_ = false;
    releasePlayer();
    splashScreenPlayerView_->clear();
    if (services_.makeVideoPlayer)
        player_ = services_.makeVideoPlayer();
    if (player_) {
        // The frame handler holds a guarded pointer to the view, so a frame arriving after the
        // view is gone is dropped.
        QPointer<VideoFrameView> target(splashScreenPlayerView_);
        player_->setFrameHandler([target](const QImage& frame) {
            if (target)
                target->setFrame(frame);
        });
        // These handlers capture `this` unguarded; releasePlayer clears them before the controller
        // lets the player go.
        player_->setEndHandler([this] { videoDidEnd(); });
        player_->setFailureHandler([this] { videoDidFail(); });
        player_->setDurationHandler([this](qint64) {
            // The limit follows the length the clip declares.
            if (videoPlayingSinceMs_ >= 0) {
                // Stopping first adds the time played so far to videoPlayedMs_, so the restarted
                // timer covers only what is left of the new limit.
                stopVideoClock();
                startVideoClock();
            }
        });
        // The handlers must be in place first, as setSource may report a failure before it
        // returns; videoDidFail then empties player_.
        player_->setSource(videoUrl_);
        // A player may find at once that it cannot play the clip; the show then went on without it.
        if (!player_)
            return;
    }
    swapViewForState(SplashViewStateVideo);
    if (player_) {
        player_->setMuted(muted_);
        player_->seekToStart();
    }
    soundButton_->setChecked(muted_);
    if (player_) {
        // A new clip starts with its whole limit, whatever the previous one used up.
        videoPlayedMs_ = 0;
        player_->play();
        // If play reports a failure during the call, player_ is empty by now and startVideoClock
        // does nothing.
        startVideoClock();
    }
}

void SplashScreenController::videoDidEnd()
{
    if (viewsGone())
        return;
    stopVideoClock();
    // The flags change before output_ is told, so a showEndScreen called from within didVideoEnded
    // already gets the full end screen.
    canShowEnd_ = true;
    videoEnded_ = true;
    if (output_)
        output_->didVideoEnded();
}

void SplashScreenController::videoDidFail()
{
    // A failure reported after the clip has ended is ignored, so output_ does not hear of the same
    // clip twice.
    if (viewsGone() || videoEnded_)
        return;
    stopVideoClock();
    releasePlayer();
    splashScreenPlayerView_->clear();
    canShowEnd_ = true;
    // A failed clip counts as ended, which keeps continueShowVideo and the clock from starting it
    // again.
    videoEnded_ = true;
    if (output_)
        output_->didFailToPlayVideo();
}

// Gives a clip twice its declared length, up to a fixed ceiling: 15000 ms allows 30000 ms if the
// ceiling is not lower. A length of zero or less means none is declared, and a fixed limit
// applies.
qint64 SplashScreenController::videoLimitMs(qint64 declaredMs)
{
    if (declaredMs <= 0)
        return kUndeclaredVideoLimitMs;
    return std::min(2 * declaredMs, kLongestVideoLimitMs);
}

// Starts the timer that ends a clip which never reports its own end. A clock already running is
// left alone, as a second start would lose the first timer's handle.
void SplashScreenController::startVideoClock()
{
    if (!player_ || videoEnded_ || videoPlayingSinceMs_ >= 0)
        return;
    platform::TimerService& timers = services_.timerService();
    videoPlayingSinceMs_ = timers.nowMs();
    // Only playing time counts: with a limit of 30000 ms and 12000 ms played before a pause, the
    // timer gets 18000. If a shorter length has made this negative, the timer is set to 0.
    const qint64 left = videoLimitMs(player_->durationMs()) - videoPlayedMs_;
    QPointer<SplashScreenController> self(this);
    videoLimitTimer_ = timers.schedule(std::max<qint64>(0, left), [self] {
        if (!self)
            return;
        // This timer has fired, so its handle is dropped before stopVideoClock could cancel it.
        self->videoLimitTimer_ = 0;
        self->checkVideoLimit();
    });
}

void SplashScreenController::stopVideoClock()
{
    platform::TimerService& timers = services_.timerService();
    timers.cancel(videoLimitTimer_);
    videoLimitTimer_ = 0;
    // Banks the stretch just played: started at 5000 and stopped at 9000, it adds 4000. The -1 set
    // below marks the clock as stopped, so a second stop adds nothing.
    if (videoPlayingSinceMs_ >= 0)
        videoPlayedMs_ += timers.nowMs() - videoPlayingSinceMs_;
    videoPlayingSinceMs_ = -1;
}

void SplashScreenController::checkVideoLimit()
{
    // Brings videoPlayedMs_ up to date before it is compared with the limit.
    stopVideoClock();
    if (!player_ || videoEnded_)
        return;
    // The clip may have declared its length since the clock started.
    if (videoPlayedMs_ < videoLimitMs(player_->durationMs())) {
        startVideoClock();
        return;
    }
    player_->pause();
    releasePlayer();
    // Running out of time is reported to output_ as an ordinary end, not as a failure.
    videoDidEnd();
}

void SplashScreenController::showEndScreen()
{
    if (deferredToMainThread(&SplashScreenController::showEndScreen))
        return;
    if (viewsGone())
        return;
    if (canShowEnd_) {
        // The picture is read from disk here, on the main thread; a URL that is not a local file
        // gives an empty path and so a null image.
        if (!interstitialUrl_.isEmpty())
            interstitialImage_->setImage(QImage(interstitialUrl_.toLocalFile()));
        swapViewForState(SplashViewStateEnd);
        return;
    }
    // The clip still plays: only the close button takes the countdown's place.
    closeButton_->show();
    timeVideoLabel_->hide();
    videoProgressView_->hide();
}

void SplashScreenController::hide()
{
    // Must come before the view is hidden: uncover returns the keyboard only if a splash control
    // still holds it, and hiding the view would move the focus away.
    keyboard_->uncover();
    stopVideoClock();
    if (player_ && player_->status() != VideoPlayer::Status::Unknown)
        player_->pause();
    releasePlayer();
    if (window_ && changedWindow_) {
        window_->setMinimumSize(oldMinimumSize_);
        window_->setMaximumSize(oldMaximumSize_);
    }
    // Lets the next showStartScreen record the window's limits afresh.
    changedWindow_ = false;
    if (viewsGone())
        return;
    forEachRing([&](TimeProgressView& ring) { ring.stop(); });
    view_->hide();
}

void SplashScreenController::removeFromWindow()
{
    keyboard_->uncover();
    if (view_ && view_->parentWidget()) {
        // The filter comes off while the parent is still known. After setParent(nullptr) no widget
        // owns the root view, and the controller's destructor deletes it.
        view_->parentWidget()->removeEventFilter(this);
        view_->setParent(nullptr);
    }
}

// Detaches the player at once but destroys it later. player_ is empty on return, so callers can
// test it to see whether the clip is gone; calling this without a player only stops the clock.
void SplashScreenController::releasePlayer()
{
    stopVideoClock();
    if (!player_)
        return;
    player_->setEndHandler({});
    player_->setFrameHandler({});
    player_->setFailureHandler({});
    player_->setDurationHandler({});
    // The player may be the one reporting right now; let it go on the next turn.
    std::shared_ptr<VideoPlayer> old(std::move(player_));
    // The lambda does nothing but hold the last reference, so the player dies when the queue drops
    // it, after any handler now running has returned.
    platform::MainQueue::async([old] {});
}

// --- rings and video ---

void SplashScreenController::startTimerViewFromSec(int fromSec, int endSec)
{
    if (viewsGone())
        return;
    lablesView_->timeProgressView->startTimerFromSec(float(fromSec), float(endSec));
}

void SplashScreenController::startVideoTimerViewFromSec(int fromSec, int endSec)
{
    if (viewsGone())
        return;
    videoProgressView_->startTimerFromSec(float(fromSec), float(endSec));
}

void SplashScreenController::pauseShow()
{
    forEachRing([&](TimeProgressView& ring) { ring.stop(); });
}

void SplashScreenController::continueShow()
{
    forEachRing([&](TimeProgressView& ring) { ring.complite(); });
}

void SplashScreenController::pauseShowVideo()
{
    if (player_)
        player_->pause();
    // The pause does not use up the clip's limit; continueShowVideo resumes with the time that was
    // left.
    stopVideoClock();
    pauseShow();
}

void SplashScreenController::continueShowVideo()
{
    // A clip that has played to its end stays there.
    if (player_ && !videoEnded_) {
        player_->play();
        startVideoClock();
    }
    // The rings go on even when there is no clip to resume.
    continueShow();
}

// --- the user's actions ---

void SplashScreenController::closeSplashScreen()
{
    // Only passes the wish on: the splash stays up until hide is called. Escape arrives here too,
    // through the keyboard object.
    if (output_)
        output_->didClickClose();
}

void SplashScreenController::soundOnOff(bool muted)
{
    // muted_ and the player do not change here; that happens when setMuted is called.
    if (output_)
        output_->didChangeMuted(muted);
}

void SplashScreenController::goToURLForBanner()
{
    if (viewsGone())
        return;
    // On the start screen all three are hidden, so a click there is ignored. isHidden looks at
    // each widget's own flag, not at whether its parents are visible.
    const bool counts =
        !splashScreenPlayerView_->isHidden() || !interstitialImage_->isHidden() || !closeButton_->isHidden();
    if (counts && output_)
        output_->didClickOnVideo();
}

}  // namespace brevalo
