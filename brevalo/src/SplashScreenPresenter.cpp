/*
 * Runs every registered window through one timeline: 5 s of start screen, a video phase up to the
 * close offer at 10 s, then the end screen until the show is closed. videoTimer_ drives the
 * phases, while tickTimer_ only feeds the countdown numbers. A normal request needs waitTimeLeft_,
 * which endWaitTimer sets after the first delay or after the pause between shows. Losing the focus
 * stops both timers and saves the elapsed time in timeDuration_, from which resumeSplashScreen
 * works out what is left.
 */
#include "SplashScreenPresenter.h"

#include "SplashOptions.h"
#include "StoreLinks.h"

#include <brevalo/Brevalo.h>

#include <platform/MainQueue.h>
#include <platform/NotificationCenter.h>
#include <platform/WindowNotifications.h>
#include <platform/WindowVisibility.h>

#include <QThreadPool>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace brevalo {

namespace {

void post(const char* name, const platform::UserInfo& userInfo = {})
{
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(name), userInfo);
}

// Rounds to whole milliseconds and turns a negative rest into 0: 1.6 s gives 1600, while -0.02 s,
// a phase already overrun, gives 0 and so a timer that is due at once.
qint64 toMs(double seconds)
{
    return std::max<qint64>(0, std::llround(seconds * 1000.0));
}

}  // namespace

SplashScreenPresenter::SplashScreenPresenter(Services& services, QObject* parent)
    : QObject(parent), services_(services), downloader_(services.downloader()), logger_(services.eventLogger()),
      splashScreenOptions_(defaultSplashOptions())
{
    // With loadTime_ at its initial 5 this gives 10 s, the length of kCloseOfferSeconds, so the
    // start screen's ring and the countdown number cover the same span.
    splashScreenStandartDuration_ = int(loadTime_) + 5;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(platform::NSWindowDidBecomeKeyNotification),
                       [this](const platform::Notification& n) { windowBecameActive(platform::windowOf(n)); });
    center.addObserver(this, QString::fromLatin1(platform::NSWindowDidResignKeyNotification),
                       [this](const platform::Notification& n) { windowBecameDisactive(platform::windowOf(n)); });
    center.addObserver(this, QString::fromLatin1(platform::NSWindowWillCloseNotification),
                       [this](const platform::Notification& n) { windowWillClose(platform::windowOf(n)); });
}

SplashScreenPresenter::~SplashScreenPresenter()
{
    // The timer callbacks hold a bare `this`, so none may stay pending once the presenter is gone.
    for (TimerId* id : {&firstStartTimer_, &prepareTimer_, &videoTimer_, &tickTimer_, &resumeTickTimer_})
        cancel(*id);
}

// An id of 0 means no timer is pending. The id is cleared through the reference, so cancelling
// twice is harmless.
void SplashScreenPresenter::cancel(TimerId& id)
{
    if (id)
        timers().cancel(id);
    id = 0;
}

// Gives a snapshot, so a loop over it keeps its iterators even if controllers_ changes meanwhile.
// The pointers do not own the controllers and must not be kept past a removal.
std::vector<SplashScreenControlling*> SplashScreenPresenter::SSControllers() const
{
    std::vector<SplashScreenControlling*> list;
    for (const auto& controller : controllers_)
        list.push_back(controller.get());
    return list;
}

SplashScreenControlling* SplashScreenPresenter::splashScreenControllerWithWindow(QWidget* window) const
{
    // A controller whose window has been destroyed may answer null from window(), so a null
    // argument must not get as far as the comparison.
    if (!window)
        return nullptr;
    for (const auto& controller : controllers_) {
        if (controller->window() == window)
            return controller.get();
    }
    return nullptr;
}

bool SplashScreenPresenter::isRegistered(QWidget* window) const
{
    return splashScreenControllerWithWindow(window) != nullptr;
}

void SplashScreenPresenter::starDownLoad()
{
    if (downloader_)
        downloader_->downloadVideo();
}

// --- registration ---

bool SplashScreenPresenter::addSplashScreenForWindow(QWidget* window, bool withUnity)
{
    if (!window || isRegistered(window))
        return false;
    std::shared_ptr<SplashScreenControlling> controller;
    if (services_.makeSplashController)
        controller = services_.makeSplashController(window, withUnity);
    if (!controller)
        return false;

    // The first delay starts with the first window, not with the presenter, and starts over when a
    // window joins after all others were removed. More windows leave it running.
    if (controllers_.empty()) {
        cancel(firstStartTimer_);
        firstStartTimer_ = timers().schedule(delayForFirstStart_ * 1000, [this] {
            firstStartTimer_ = 0;
            endWaitTimer();
        });
    }
    controller->setOutput(this);
    applySplashOptions(splashScreenOptions_, *controller);
    controllers_.push_back(controller);

    // A window that joins during a show catches up with it. In the video phase it gets the start
    // screen, because only videoController_ plays the video; its ring starts at passedTime_, for
    // instance 6 of 10.
    if (show_) {
        switch (state_) {
        case SplashScreenStateStart:
        case SplashScreenStateVideo:
            controller->showStartScreen();
            controller->startTimerViewFromSec(passedTime_, splashScreenStandartDuration_);
            break;
        case SplashScreenStateCloseOffered:
            controller->setInterstitialUrl(interstitialVideoUrl_);
            controller->showEndScreen();
            break;
        default:
            break;
        }
    }
    refreshCountdown();

    // Everyone who follows the key window hears of it, not only this presenter.
    if (services_.keyWindow && services_.keyWindow() == window)
        platform::postWindowNotification(platform::NSWindowDidBecomeKeyNotification, window);
    return true;
}

void SplashScreenPresenter::removeSplashScreenWithWindow(QWidget* window)
{
    SplashScreenControlling* controller = splashScreenControllerWithWindow(window);
    if (!controller)
        return;
    // videoController_ and active_ are bare pointers into controllers_, so they are cleared before
    // the erase below gives up the presenter's share of the controller.
    if (controller == videoController_)
        videoController_ = nullptr;
    if (controller == active_) {
        active_ = nullptr;
        isFocus_ = false;
    }
    controller->hide();
    controller->removeFromWindow();
    controller->setOutput(nullptr);
    controllers_.erase(std::find_if(controllers_.begin(), controllers_.end(),
                                    [controller](const auto& c) { return c.get() == controller; }));
    // Without a window there is no close button left: the show ends as if it had been closed.
    if (controllers_.empty() && show_)
        endShowAsClosed();
}

void SplashScreenPresenter::windowWillClose(QWidget* window)
{
    if (!isRegistered(window) || !Brevalo::isARCActivate())
        return;
    // The removal waits for the next turn of the main queue, and both pointers are guarded because
    // the presenter or the window may be destroyed before then.
    QPointer<SplashScreenPresenter> self(this);
    QPointer<QWidget> closing(window);
    platform::MainQueue::async([self, closing] {
        if (self && closing)
            self->removeSplashScreenWithWindow(closing);
    });
}

// --- default video ---

void SplashScreenPresenter::setDefaultVideoWithURL(const QUrl& videoUrl, const QUrl& defaultLinkFromVideoURL)
{
    defaultVideoUrl_ = videoUrl;
    defaultLinkFromVideoUrl_ = defaultLinkFromVideoURL;
    if (!downloader_ || defaultLinkFromVideoURL.isEmpty())
        return;
    QPointer<SplashScreenPresenter> self(this);
    const QString path = defaultLinkFromVideoURL.path();
    std::shared_ptr<AdsDownloading> downloader = downloader_;
    // The name is looked up on a pool thread so that the main thread does not wait for it. The
    // task holds its own share of the downloader, and the result goes back through the main queue
    // because defaultVideoName_ belongs to the main thread.
    QThreadPool::globalInstance()->start([self, path, downloader] {
        const QString name = downloader->appNameFromMarketLink(path, false);
        platform::MainQueue::async([self, name] {
            if (self)
                self->defaultVideoName_ = name;
        });
    });
}

// --- requests ---

void SplashScreenPresenter::showSplashScreens()
{
    // waitTimeLeft_ is true once the wait is over. A request that comes too early, or during a
    // show, is dropped; one that only lacks an active window is kept in needShow_ until
    // windowBecameActive picks it up.
    if (show_ || !waitTimeLeft_)
        return;
    if (active_)
        forceShowSplashScreens();
    else
        needShow_ = true;
}

void SplashScreenPresenter::needForceShowSplashScreens()
{
    // Skips both waiting periods, but the focus and visibility checks in forceShowSplashScreens
    // still apply.
    cancel(firstStartTimer_);
    cancel(prepareTimer_);
    forceShowSplashScreens();
}

void SplashScreenPresenter::endWaitTimer()
{
    cancel(prepareTimer_);
    waitTimeLeft_ = true;
}

// --- the show ---

void SplashScreenPresenter::forceShowSplashScreens()
{
    if (show_ || !isFocus_ || controllers_.empty())
        return;
    // The window the show would begin in must be on screen (a minimised window may keep the focus).
    if (!platform::windowCanBeSeen((active_ ? active_ : controllers_.front().get())->window()))
        return;
    ++splashScreenStartCount_;
    post(ZAVsplashScreenWillShow);
    needShow_ = false;
    // Closes the gate for ordinary requests until the timer set in hideSplashScreens has run out.
    waitTimeLeft_ = false;
    show_ = true;
    // The video plays in one window only, chosen here for the whole show: the active one, or the
    // first registered if none is active.
    videoController_ = active_ ? active_ : controllers_.front().get();
    startTimerDateMs_ = timers().nowMs();
    timeDuration_ = 0;
    passedTime_ = 0;
    closeOfferPending_ = true;

    startStartScreenTimer(kStartScreenSeconds * 1000);
    cancel(tickTimer_);
    tickTimer_ = timers().schedule(
        1000, [this] { tick(); }, true);
    refreshCountdown();
    for (const auto& controller : SSControllers()) {
        controller->startTimerViewFromSec(0, splashScreenStandartDuration_);
        controller->showStartScreen();
    }
    state_ = SplashScreenStateStart;
    post(ZAVsplashScreenDidShow);
    if (splashScreenStartCount_ >= 2)
        post(ZAVsplashScreenShowMoreOne);
}

void SplashScreenPresenter::scheduleVideoTimer(qint64 delayMs, void (SplashScreenPresenter::*fire)())
{
    cancel(videoTimer_);
    videoTimer_ = timers().schedule(delayMs, [this, fire] {
        // The id is spent once the timer fires. It is cleared before the step runs, because the
        // step may schedule the next phase and store a new id here.
        videoTimer_ = 0;
        (this->*fire)();
    });
}

void SplashScreenPresenter::startStartScreenTimer(qint64 delayMs)
{
    scheduleVideoTimer(delayMs, &SplashScreenPresenter::startShowVideo);
    for (const auto& controller : SSControllers())
        controller->continueShow();
}

void SplashScreenPresenter::startVideoPhaseTimer(qint64 delayMs)
{
    scheduleVideoTimer(delayMs, &SplashScreenPresenter::showCloseButton);
    for (const auto& controller : SSControllers())
        controller->continueShowVideo();
}

void SplashScreenPresenter::stopVideoTimer()
{
    cancel(videoTimer_);
    for (const auto& controller : SSControllers())
        controller->pauseShow();
}

void SplashScreenPresenter::startShowVideo()
{
    stopVideoTimer();
    // Set before the controllers are called, so that a playback failure reported from then on is
    // handled as one in the video phase.
    state_ = SplashScreenStateVideo;

    videoUrl_ = downloader_ ? downloader_->videoURL() : QUrl();
    // Such a path counts as no address at all, so the default video takes its place. If there is
    // no default either, the address ends up empty and the show goes on without a video.
    if (!videoUrl_.isEmpty() && videoUrl_.path().contains(QLatin1String("/(null)")))
        videoUrl_ = defaultVideoUrl_;
    linkFromVideoUrl_ = downloader_ ? downloader_->linkVideoURL() : QUrl();
    interstitialVideoUrl_ = downloader_ ? downloader_->interstitialVideoURL() : QUrl();
    videoInfo_ = downloader_ ? downloader_->videoInfo() : QVariantMap();

    const bool haveVideo = !videoUrl_.isEmpty() || (!defaultVideoUrl_.isEmpty() && videoController_);
    if (haveVideo) {
        // No impression for a video in a window that is not on screen.
        if (videoController_ && platform::windowCanBeSeen(videoController_->window()))
            sendBeacon(QStringLiteral("imp_stat"));
        if (videoController_) {
            videoController_->setVideoUrl(!videoUrl_.isEmpty() ? videoUrl_ : defaultVideoUrl_);
            videoController_->showVideo();
            videoController_->startVideoTimerViewFromSec(kStartScreenSeconds, kCloseOfferSeconds);
        }
        // The start screen took 5 s and this phase takes another 5 s, which makes the 10 s of
        // kCloseOfferSeconds. These lengths must stay in step, because a resume computes the rest
        // from kCloseOfferSeconds instead.
        startVideoPhaseTimer(kStartScreenSeconds * 1000);
        refreshCountdown();
    } else {
        if (videoController_)
            videoController_->startTimerViewFromSec(kStartScreenSeconds, kCloseOfferSeconds);
        startVideoPhaseTimer(kStartScreenSeconds * 1000);
    }
    post(ZAVadsVideoDidStart);
}

void SplashScreenPresenter::showCloseButton()
{
    state_ = SplashScreenStateCloseOffered;
    closeOfferPending_ = false;
    cancel(videoTimer_);
    // Pauses the video side everywhere, then lets the video's own window go on, so a clip longer
    // than the phase keeps playing after the close offer.
    for (const auto& controller : SSControllers())
        controller->pauseShowVideo();
    if (videoController_)
        videoController_->continueShowVideo();
    for (const auto& controller : SSControllers()) {
        // The address has to be set first: SplashScreenController only stores it, so setting it
        // later would not by itself change an end screen already shown.
        controller->setInterstitialUrl(interstitialVideoUrl_);
        controller->showEndScreen();
    }
}

void SplashScreenPresenter::didVideoEnded()
{
    if (!show_)
        return;
    state_ = SplashScreenStateVideoEnded;
    // A clip that starts at 5 s and lasts 3 s ends at 8 s, before the offer. The end screen then
    // waits for videoTimer_, which still calls showCloseButton at 10 s. After the offer, the end
    // screen comes at once.
    if (!closeOfferPending_) {
        for (const auto& controller : SSControllers()) {
            controller->setInterstitialUrl(interstitialVideoUrl_);
            controller->showEndScreen();
        }
    }
    post(ZAVadsVideoDidStop);
}

// A video that cannot be played counts as none: its window goes on as in a show without a video, the
// start screen until the close offer and the end screen from then on.
void SplashScreenPresenter::didFailToPlayVideo()
{
    if (!show_ || !videoController_)
        return;
    if (state_ == SplashScreenStateVideo) {
        videoController_->showStartScreen();
        videoController_->startTimerViewFromSec(passedTime_, kCloseOfferSeconds);
        // The failure may be reported while the show is paused. The ring has just been started
        // again, so it is stopped until resumeSplashScreen continues it.
        if (needsResumeSplashScreen_)
            videoController_->pauseShow();
    } else if (state_ == SplashScreenStateCloseOffered) {
        videoController_->setInterstitialUrl(interstitialVideoUrl_);
        videoController_->showEndScreen();
    }
}

void SplashScreenPresenter::didClickClose()
{
    // A repeated click report would otherwise restart the wait for the next show and post the
    // close notification twice.
    if (!show_)
        return;
    endShowAsClosed();
}

void SplashScreenPresenter::endShowAsClosed()
{
    // The notification goes out last, so its observers find the state closed, isShow() false and
    // the windows already told to hide.
    state_ = SplashScreenStateClosed;
    hideSplashScreens();
    post(ZAVsplashScreenDidClose);
}

void SplashScreenPresenter::hideSplashScreens()
{
    show_ = false;
    needShow_ = false;
    closeOfferPending_ = false;
    needsResumeSplashScreen_ = false;
    cancel(tickTimer_);
    cancel(videoTimer_);
    cancel(resumeTickTimer_);
    // active_ stays as it is, since the window can still have the focus. After the wait, a new
    // request can then start at once.
    videoController_ = nullptr;
    for (const auto& controller : SSControllers())
        controller->hide();
    cancel(prepareTimer_);
    // The wait before the next ordinary show counts from the end of this one, 120 s unless
    // setWaitTime changed it.
    prepareTimer_ = timers().schedule(waitTime_ * 1000, [this] {
        prepareTimer_ = 0;
        endWaitTimer();
    });
}

// --- countdown ---

void SplashScreenPresenter::tick()
{
    ++passedTime_;
    refreshCountdown();
}

void SplashScreenPresenter::refreshCountdown()
{
    // After 3 ticks the text is 7. The ticks may go on past the close offer, so the number is held
    // at 0 from the tenth on.
    const QString text = QString::number(std::max(0, kCloseOfferSeconds - passedTime_));
    for (const auto& controller : SSControllers()) {
        controller->setTimerText(text);
        controller->setVideoTimerText(text);
    }
}

// Counts the second that the pause had split, then returns to a tick every full second.
void SplashScreenPresenter::resumeTimer()
{
    resumeTickTimer_ = 0;
    tick();
    cancel(tickTimer_);
    tickTimer_ = timers().schedule(
        1000, [this] { tick(); }, true);
}

// --- focus, pause and resume ---

void SplashScreenPresenter::windowBecameActive(QWidget* window)
{
    // A poster that does not name the window means the one that is key now.
    if (!window && services_.keyWindow)
        window = services_.keyWindow();
    SplashScreenControlling* controller = splashScreenControllerWithWindow(window);
    if (!controller)
        return;
    // The notification may arrive after the focus has moved on, so the window becomes the active
    // one only if it is still key now.
    if (services_.keyWindow && services_.keyWindow() == window) {
        isFocus_ = true;
        active_ = controller;
    }
    QPointer<SplashScreenPresenter> self(this);
    platform::MainQueue::async([self] {
        if (!self)
            return;
        if (self->needsResumeSplashScreen_)
            self->resumeSplashScreen();
        if (self->needShow_)
            self->showSplashScreens();
    });
}

void SplashScreenPresenter::windowBecameDisactive(QWidget* window)
{
    // Without a name, the window that resigned is ours exactly when one of ours had the focus.
    if (window ? !isRegistered(window) : !isFocus_)
        return;
    isFocus_ = false;
    if (!show_)
        return;
    QPointer<SplashScreenPresenter> self(this);
    // Moving between two registered windows resigns one and activates the other. The pause is
    // queued so that the second notification can set isFocus_ again first, in which case the show
    // runs on.
    platform::MainQueue::async([self] {
        if (self && !self->isFocus_)
            self->pauseSplashScreens();
    });
}

// A stretch is the running time since the show began or was last resumed. Earlier stretches are
// already summed up in timeDuration_.
double SplashScreenPresenter::secondsSinceStretchStart() const
{
    return double(timers().nowMs() - startTimerDateMs_) / 1000.0;
}

void SplashScreenPresenter::pauseSplashScreens()
{
    needsResumeSplashScreen_ = true;
    // Paused after 3.4 s, the total is 3.4; if the show then runs 1 s more before the next pause,
    // it is 4.4. Paused time never enters the sum.
    timeDuration_ += secondsSinceStretchStart();
    if (show_) {
        stopVideoTimer();
        cancel(tickTimer_);
        cancel(resumeTickTimer_);
        for (const auto& controller : SSControllers())
            controller->pauseShow();
    }
    if (videoController_)
        videoController_->pauseShowVideo();
    active_ = nullptr;
}

void SplashScreenPresenter::resumeSplashScreen()
{
    needsResumeSplashScreen_ = false;
    if (show_) {
        // A clip that ended before the close offer still owes the show its close button.
        const bool countingDown = state_ == SplashScreenStateStart || state_ == SplashScreenStateVideo ||
                                  (state_ == SplashScreenStateVideoEnded && closeOfferPending_);
        // Resumed at 3.4 s, the next tick is due in 0.6 s and the video phase in 1.6 s. Resumed at
        // 7.25 s, the tick is due in 0.75 s and the close offer in 2.75 s.
        if (countingDown) {
            startTimerDateMs_ = timers().nowMs();
            cancel(resumeTickTimer_);
            resumeTickTimer_ =
                timers().schedule(toMs(std::ceil(timeDuration_) - timeDuration_), [this] { resumeTimer(); });
            if (state_ == SplashScreenStateStart)
                startStartScreenTimer(toMs(kStartScreenSeconds - timeDuration_));
            else
                startVideoPhaseTimer(toMs(kCloseOfferSeconds - timeDuration_));
        } else if (state_ == SplashScreenStateCloseOffered) {
            // The close offer has been made, so no phase timer is left to restart and only the
            // video side goes on.
            for (const auto& controller : SSControllers())
                controller->continueShowVideo();
        }
    }
    if (needShow_)
        forceShowSplashScreens();
}

// --- clicks and sound ---

void SplashScreenPresenter::sendBeacon(const QString& key)
{
    // A missing key yields an empty address, so a show without a catalogue entry sends nothing.
    const QUrl url(videoInfo_.value(key).toString());
    if (logger_ && !url.isEmpty())
        logger_->logEventWithURL(url);
}

void SplashScreenPresenter::didClickOnVideo()
{
    // Sent before the link is checked, so the click is reported even when there is nothing to
    // open.
    sendBeacon(QStringLiteral("click_stat"));
    // Only links that may be opened count as links at all.
    QUrl link = StoreLinks::openableLink(linkFromVideoUrl_);
    if (!link.isValid())
        link = StoreLinks::openableLink(defaultLinkFromVideoUrl_);
    if (!link.isValid())
        return;
    if (services_.openUrl)
        services_.openUrl(link);
    const QString name =
        !videoInfo_.isEmpty() ? videoInfo_.value(QStringLiteral("ZAVAppName")).toString() : defaultVideoName_;
    post(ZAVclickForVideo, {{QString::fromLatin1(platform::kNotificationObjectKey), name}});
}

void SplashScreenPresenter::didChangeMuted(bool muted)
{
    muted_ = muted;
    // The window that reported the change is set as well, which gives all windows the same sound
    // state.
    for (const auto& controller : SSControllers())
        controller->setMuted(muted);
}

}  // namespace brevalo
