/*
 * Runs a real SplashScreenPresenter against fake controllers, catalogue, logger and clock, and
 * checks the timeline of a show: start screen at 0 s, video at 5 s, close offer at 10 s, then the
 * end of the clip and the close click. SplashWorld ties the fakes together; its journal keeps
 * controller calls and posted notifications in one list, which tests clear just before the step
 * they examine. A window must be registered, the first-start delay must pass and a registered
 * window must have the focus before a show begins. Tests then advance the clock, move the focus or
 * call the presenter as the controllers' output.
 */
#include "support/PresenterFixture.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace brevalo;
using namespace brevalo::testing;
using State = SplashScreenPresenter::State;

namespace {

// The presenter is declared last and so destroyed first, while the windows and the fakes it was
// wired to still exist. Tests that loop over rows replace it with a new one for each row.
class Presenter : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.wire(services);
        // No presenter exists yet at this point, and tests reset it between rows, so the callback
        // checks for null.
        world.isShowing = [this] { return presenter && presenter->isShow(); };
        win1.setObjectName("w1");
        win2.setObjectName("w2");
        // A show begins only in a window on screen.
        for (QWidget* window : {&win1, &win2}) {
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        presenter = std::make_unique<SplashScreenPresenter>(services);
        presenter->setDelayForFirstStart(30);
    }

    // Registers win1 as the key window and lets the first-start delay pass.
    void readyToShow()
    {
        // The key window is set before registration, because registering the window that is key is
        // what announces the focus. The flush lets that announcement take effect before the delay
        // runs.
        world.key = &win1;
        ASSERT_TRUE(presenter->addSplashScreenForWindow(&win1, false));
        world.flush();
        world.advance(30'000);
        // Despite its name, waitTimeLeft() is true once the waiting time is over.
        ASSERT_TRUE(presenter->waitTimeLeft());
    }

    // Clears the journal at the end, so tests see only what happens after the show began; the
    // posts of the start itself are gone. A failed ASSERT in here leaves this helper but not the
    // test that called it.
    void startShow()
    {
        readyToShow();
        presenter->showSplashScreens();
        ASSERT_TRUE(presenter->isShow());
        world.journal.clear();
    }

    Services services;
    SplashWorld world;
    QWidget win1, win2;
    std::unique_ptr<SplashScreenPresenter> presenter;
};

}  // namespace

// The clock stands at 29.9 s for the first request and at 30.1 s for the second. The early request
// is dropped and not remembered, as needShow() tells; the show starts because it is asked for
// again.
TEST_F(Presenter, FirstShowWaitsThirtySecondsAfterTheFirstRegistration)
{
    world.key = &win1;
    ASSERT_TRUE(presenter->addSplashScreenForWindow(&win1, false));
    world.flush();
    EXPECT_TRUE(presenter->isFocus());

    world.advance(29'900);
    presenter->showSplashScreens();
    EXPECT_FALSE(presenter->isShow());
    EXPECT_FALSE(presenter->needShow());

    world.advance(200);
    presenter->showSplashScreens();
    EXPECT_TRUE(presenter->isShow());
    EXPECT_EQ(presenter->splashScreenStartCount(), 1);
}

TEST_F(Presenter, RegistrationAnswersTrueOnceAndAKeyWindowIsAnnouncedToEveryone)
{
    QStringList heard;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(
        &owner, platform::NSWindowDidBecomeKeyNotification,
        [&](const platform::Notification& n) { heard.append(platform::windowOf(n)->objectName()); });

    world.key = &win1;
    EXPECT_TRUE(presenter->addSplashScreenForWindow(&win1, false));
    EXPECT_FALSE(presenter->addSplashScreenForWindow(&win1, false));
    EXPECT_TRUE(presenter->addSplashScreenForWindow(&win2, true));
    // One entry only: repeating the registration of win1 announces nothing more, and win2 is not
    // the key window. The repeat adds no second controller either, so two are listed below.
    EXPECT_EQ(heard, QStringList({"w1"}));
    EXPECT_EQ(presenter->SSControllers().size(), 2u);
    EXPECT_EQ(presenter->activeSplashScreenController(), world.fake(&win1));
    EXPECT_TRUE(world.journal.entries.contains("w2.unity"));
    EXPECT_EQ(world.fake(&win1)->output(), presenter.get());
}

// A minimised window may keep the focus (it does without a window manager): it is not on screen, so no
// show begins in it, and a show under way sends no impression for a video nobody sees.
TEST_F(Presenter, AWindowOffScreenBeginsNoShowAndCountsNoImpression)
{
    world.catalogue->video = QUrl::fromLocalFile("/cache/promo.mp4");
    world.catalogue->info = {{"imp_stat", "https://beacons.test/imp"}};
    readyToShow();
    // The presenter still holds win1 as focused, so the request is refused for the window being
    // off screen and not for lack of focus.
    win1.showMinimized();
    presenter->showSplashScreens();
    EXPECT_FALSE(presenter->isShow());
    EXPECT_TRUE(world.journal.with("post:").isEmpty());

    win1.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win1));
    presenter->showSplashScreens();
    ASSERT_TRUE(presenter->isShow());
    win1.showMinimized();
    // The show goes on by its timers and reaches the video phase at 5 s; only the impression is
    // held back.
    world.advance(5000);
    EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateVideo);
    EXPECT_TRUE(world.logger->urls.isEmpty()) << world.logger->urls.join(' ').toStdString();
}

// Follows one show in two windows from start to close and on to the next show. win1 is the key
// window and so gets the video, while win2 keeps the start screen until the close offer and then
// shows the end picture.
TEST_F(Presenter, TimelineOfAnUninterruptedShow)
{
    world.catalogue->video = QUrl::fromLocalFile("/cache/promo.mp4");
    world.catalogue->link = QUrl("https://apps.quorvex.com/app/id7");
    world.catalogue->interstitial = QUrl::fromLocalFile("/cache/end.png");
    world.catalogue->info = {{"imp_stat", "https://beacons.test/imp"},
                             {"click_stat", "https://beacons.test/click"},
                             {"ZAVAppName", "Promo"}};
    world.key = &win1;
    ASSERT_TRUE(presenter->addSplashScreenForWindow(&win1, false));
    ASSERT_TRUE(presenter->addSplashScreenForWindow(&win2, false));
    world.flush();
    world.advance(30'000);
    world.journal.clear();
    FakeSplashController* video = world.fake(&win1);
    FakeSplashController* other = world.fake(&win2);

    presenter->showSplashScreens();
    // 0 s
    EXPECT_EQ(world.journal.with("post:"), QStringList({"post:WillShow show=0", "post:DidShow show=1"}));
    EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateStart);
    EXPECT_EQ(presenter->splashScreenControllerWithVideo(), video);
    for (FakeSplashController* c : {video, other}) {
        SCOPED_TRACE(c->name().toStdString());
        EXPECT_EQ(c->screen, "start");
        EXPECT_EQ(c->timerText, "10");
        EXPECT_TRUE(world.journal.with(c->name() + ".startTimerView").contains(c->name() + ".startTimerView=0-10"));
    }
    world.advance(1000);
    EXPECT_EQ(video->timerText, "9");
    world.advance(3000);
    EXPECT_EQ(video->timerText, "6");
    EXPECT_TRUE(world.logger->urls.isEmpty());

    // 5 s
    world.journal.clear();
    world.advance(1000);
    EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateVideo);
    EXPECT_EQ(world.logger->urls, QStringList({"https://beacons.test/imp"}));
    EXPECT_EQ(video->screen, "video");
    EXPECT_EQ(video->videoUrl, world.catalogue->video);
    EXPECT_EQ(other->screen, "start");
    // The video ring takes up the same ten-second count at 5 and does not start a new one, so the
    // countdown reads 5 here and reaches 0 at the close offer.
    EXPECT_EQ(world.journal.with("w1.startVideoTimerView"), QStringList({"w1.startVideoTimerView=5-10"}));
    EXPECT_EQ(world.journal.with("post:"), QStringList({"post:VideoDidStart show=1"}));
    EXPECT_EQ(video->timerText, "5");

    // 10 s
    world.journal.clear();
    world.advance(5000);
    EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateCloseOffered);
    // The clip is still running, so its window only gains a close button, while the window without
    // the video moves on to the end screen.
    EXPECT_EQ(video->screen, "video+close");
    EXPECT_EQ(other->screen, "end");
    EXPECT_EQ(other->interstitialUrl, world.catalogue->interstitial);
    EXPECT_EQ(video->timerText, "0");
    EXPECT_TRUE(world.journal.with("post:").isEmpty());
    world.advance(3000);
    EXPECT_EQ(video->timerText, "0");

    // end of the clip
    world.journal.clear();
    // The fake is told that it no longer plays before the end is reported, so the presenter finds
    // no running clip when it handles the call.
    video->playing = false;
    video->output()->didVideoEnded();
    EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateVideoEnded);
    EXPECT_EQ(video->screen, "end");
    EXPECT_EQ(world.journal.with("post:"), QStringList({"post:VideoDidStop show=1"}));

    // close in the other window ends it in both
    world.journal.clear();
    other->output()->didClickClose();
    EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateClosed);
    EXPECT_EQ(video->screen, "hidden");
    EXPECT_EQ(other->screen, "hidden");
    EXPECT_EQ(world.journal.with("post:"), QStringList({"post:DidClose show=0"}));
    EXPECT_FALSE(presenter->isShow());

    // the waiting time, then the second show posts one more notification
    world.advance(119'000);
    presenter->showSplashScreens();
    EXPECT_FALSE(presenter->isShow());
    world.advance(2000);
    world.journal.clear();
    presenter->showSplashScreens();
    EXPECT_TRUE(presenter->isShow());
    EXPECT_EQ(world.journal.with("post:"),
              QStringList({"post:WillShow show=0", "post:DidShow show=1", "post:ShowMoreOne show=1"}));
    EXPECT_EQ(presenter->splashScreenStartCount(), 2);
}

// A pause must keep the part of a second already shown as well as the whole seconds. Paused at
// 3400 ms the countdown reads 7; after the resume the tick to 6 is due in 600 ms and the video
// phase at 5000 ms in 1600 ms, however long the pause was.
TEST_F(Presenter, PauseAndResumeKeepTheShownTime)
{
    struct Row {
        qint64 pauseAtMs;
        // This and nextPhaseMs are counted from the moment of resuming.
        qint64 nextTickMs;
        QString countdownAfterTick;
        qint64 nextPhaseMs;
        State nextPhase;
    };
    const std::vector<Row> rows = {
        {3400, 600, "6", 1600, State::SplashScreenStateVideo},
        {7200, 800, "2", 2800, State::SplashScreenStateCloseOffered},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pauseAtMs);
        presenter = std::make_unique<SplashScreenPresenter>(services);
        presenter->setDelayForFirstStart(30);
        world.made.clear();
        startShow();
        world.advance(row.pauseAtMs);
        const State phase = presenter->stateSplashScreen();
        const QString countdown = world.fake(&win1)->timerText;

        world.blur(&win1);
        EXPECT_TRUE(presenter->needsResumeSplashScreen());
        EXPECT_TRUE(presenter->isShow());
        // A minute without focus is far longer than what was left of the show, so a timer that
        // kept running would change the phase or the countdown.
        world.advance(60'000);
        EXPECT_EQ(presenter->stateSplashScreen(), phase);
        EXPECT_EQ(world.fake(&win1)->timerText, countdown);

        world.focus(&win1);
        EXPECT_FALSE(presenter->needsResumeSplashScreen());
        world.advance(row.nextTickMs - 1);
        EXPECT_EQ(world.fake(&win1)->timerText, countdown);
        world.advance(1);
        EXPECT_EQ(world.fake(&win1)->timerText, row.countdownAfterTick);
        // The clock already stands at the tick, so only the difference is left: in the first row
        // 1600 - 600 - 1 = 999 ms, which ends one millisecond before the phase change.
        world.advance(row.nextPhaseMs - row.nextTickMs - 1);
        EXPECT_EQ(presenter->stateSplashScreen(), phase);
        world.advance(1);
        EXPECT_EQ(presenter->stateSplashScreen(), row.nextPhase);
        // Dropped before the next row, since assigning a new presenter builds it before the old
        // one is destroyed and both would exist for a moment.
        presenter.reset();
    }
}

TEST_F(Presenter, MovingTheFocusBetweenRegisteredWindowsNeitherPausesNorResumes)
{
    world.catalogue->video = QUrl::fromLocalFile("/cache/promo.mp4");
    startShow();
    ASSERT_TRUE(presenter->addSplashScreenForWindow(&win2, false));
    world.advance(5000);
    ASSERT_EQ(presenter->splashScreenControllerWithVideo(), world.fake(&win1));
    world.journal.clear();

    // The old key window resigns first, then the new one becomes key within the same turn.
    world.key = &win2;
    // Both notifications are posted before the flush. A presenter that acted on the resignation at
    // once would pause the video and leave an entry in the journal, so the decision has to wait
    // until the new key window is known.
    platform::postWindowNotification(platform::NSWindowDidResignKeyNotification, &win1);
    platform::postWindowNotification(platform::NSWindowDidBecomeKeyNotification, &win2);
    world.flush();
    EXPECT_FALSE(presenter->needsResumeSplashScreen());
    EXPECT_TRUE(world.journal.with("w1.pauseShowVideo").isEmpty());
    EXPECT_EQ(presenter->splashScreenControllerWithVideo(), world.fake(&win1));
    // The full five seconds still lead to the close offer at 10 s, so the change of focus cost the
    // show no time.
    world.advance(5000);
    EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateCloseOffered);
}

// Here the delay has passed and only the focus is missing, so the request is kept and the next
// focus of a registered window starts the show. A request made during the delay is dropped
// instead.
TEST_F(Presenter, ARequestBeforeAnyFocusStartsWhenARegisteredWindowGainsIt)
{
    world.key = nullptr;
    ASSERT_TRUE(presenter->addSplashScreenForWindow(&win1, false));
    world.advance(30'000);
    presenter->showSplashScreens();
    EXPECT_FALSE(presenter->isShow());
    EXPECT_TRUE(presenter->needShow());

    world.focus(&win1);
    EXPECT_TRUE(presenter->isShow());
    EXPECT_FALSE(presenter->needShow());
    EXPECT_EQ(world.fake(&win1)->screen, "start");
}

TEST_F(Presenter, RequestsDuringTheWaitOrTheShowAreDropped)
{
    world.key = &win1;
    ASSERT_TRUE(presenter->addSplashScreenForWindow(&win1, false));
    world.flush();
    presenter->showSplashScreens();
    EXPECT_FALSE(presenter->needShow());
    world.advance(30'000);
    presenter->showSplashScreens();
    ASSERT_TRUE(presenter->isShow());
    // Even the forced request does not restart a running show; the start count stays at 1.
    presenter->needForceShowSplashScreens();
    EXPECT_EQ(presenter->splashScreenStartCount(), 1);
}

// A click picks its link and its name separately. The catalogue link serves if it can be opened as
// https, with the store scheme rewritten, and otherwise the default link does; the name comes from
// the catalogue entry if there is one. So the plain http row opens the default link but still
// posts Promo.
TEST_F(Presenter, ClicksSendTheBeaconOpenTheLinkAndPost)
{
    struct Row {
        const char* name;
        QUrl catalogueLink;
        // Without an entry there is no address for the click beacon, so none may be sent.
        bool withEntry;
        QStringList opened;
        QStringList posts;
    };
    const std::vector<Row> rows = {
        {"https catalogue link",
         QUrl("https://apps.quorvex.com/app/id7"),
         true,
         {"https://apps.quorvex.com/app/id7"},
         {"post:clickForVideo show=1 object=Promo"}},
        {"store scheme rewritten",
         QUrl("macappstores://apps.quorvex.com/app/id7"),
         true,
         {"https://apps.quorvex.com/app/id7"},
         {"post:clickForVideo show=1 object=Promo"}},
        {"plain http is no link: the default link serves",
         QUrl("http://evil.test/x"),
         true,
         {"https://apps.quorvex.com/app/id1"},
         {"post:clickForVideo show=1 object=Promo"}},
        {"no entry: the default link and name",
         QUrl(),
         false,
         {"https://apps.quorvex.com/app/id1"},
         {"post:clickForVideo show=1 object=Default App"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        presenter = std::make_unique<SplashScreenPresenter>(services);
        presenter->setDelayForFirstStart(30);
        world.opened.clear();
        world.logger->urls.clear();
        world.made.clear();
        world.catalogue->video = QUrl::fromLocalFile("/cache/promo.mp4");
        world.catalogue->link = row.catalogueLink;
        world.catalogue->info = row.withEntry ? QVariantMap{{"imp_stat", "https://b.test/imp"},
                                                            {"click_stat", "https://b.test/click"},
                                                            {"ZAVAppName", "Promo"}}
                                              : QVariantMap{};
        presenter->setDefaultVideoWithURL(QUrl::fromLocalFile("/bundle/default.mp4"),
                                          QUrl("macappstores://apps.quorvex.com/app/id1"));
        // The default video's name is looked up from its link and arrives later, so the test waits
        // for it in real time, up to five seconds, before the show starts.
        EXPECT_TRUE(QTest::qWaitFor([&] { return presenter->defaultVideoName() == "Default App"; }, 5000));
        startShow();
        // The start screen does not count clicks; that is the controller's decision. Here: the video.
        world.advance(5000);
        world.journal.clear();
        world.fake(&win1)->output()->didClickOnVideo();
        EXPECT_EQ(world.opened, row.opened);
        EXPECT_EQ(world.journal.with("post:"), row.posts);
        EXPECT_EQ(world.logger->urls.contains("https://b.test/click"), row.withEntry);
        presenter.reset();
    }
    EXPECT_TRUE(world.catalogue->askedPaths.contains("/app/id1"));
}

TEST_F(Presenter, AClickWithoutAnyOpenableLinkOpensAndPostsNothing)
{
    world.catalogue->video = QUrl::fromLocalFile("/cache/promo.mp4");
    world.catalogue->link = QUrl("file:///etc/passwd");
    world.catalogue->info = {{"click_stat", "https://b.test/click"}, {"ZAVAppName", "Promo"}};
    startShow();
    world.advance(5000);
    world.fake(&win1)->output()->didClickOnVideo();
    EXPECT_TRUE(world.opened.isEmpty());
    EXPECT_TRUE(world.journal.with("post:clickForVideo").isEmpty());
    // The click beacon goes out although no link could be opened. It is the only one, as the entry
    // names no address for impressions.
    EXPECT_EQ(world.logger->urls, QStringList({"https://b.test/click"}));
}

// The state goes to VideoEnded at 8 s and on to CloseOffered at 10 s, the reverse of the usual
// order. The end of the clip alone brings no end screen; that waits for the offer.
TEST_F(Presenter, AClipShorterThanFiveSecondsStillGetsItsCloseOffer)
{
    world.catalogue->video = QUrl::fromLocalFile("/cache/short.mp4");
    startShow();
    world.advance(5000);
    world.advance(3000);  // the clip ends at 8 s
    world.journal.clear();
    world.fake(&win1)->playing = false;
    world.fake(&win1)->output()->didVideoEnded();
    EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateVideoEnded);
    EXPECT_EQ(world.journal.with("post:"), QStringList({"post:VideoDidStop show=1"}));
    EXPECT_TRUE(world.journal.with("w1.showEndScreen").isEmpty());

    // Paused at 8.5 s and resumed: the close offer still comes 1.5 s later.
    world.advance(500);
    world.blur(&win1);
    world.advance(20'000);
    EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateVideoEnded);
    world.focus(&win1);
    // 8.5 s were shown before the pause, so 1.5 s remain, and the 20 s without focus do not count.
    world.advance(1499);
    EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateVideoEnded);
    world.advance(1);
    EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateCloseOffered);
    EXPECT_EQ(world.fake(&win1)->screen, "end");
    EXPECT_EQ(world.fake(&win1)->timerText, "0");
}

TEST_F(Presenter, AClipShorterThanFiveSecondsWithoutPauseEndsAtTheCloseOffer)
{
    world.catalogue->video = QUrl::fromLocalFile("/cache/short.mp4");
    startShow();
    world.advance(7000);
    world.fake(&win1)->playing = false;
    world.fake(&win1)->output()->didVideoEnded();
    world.advance(2999);
    // Until the offer the video screen stays up, although the clip ended at 7 s.
    EXPECT_EQ(world.fake(&win1)->screen, "video");
    world.advance(1);
    EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateCloseOffered);
    EXPECT_EQ(world.fake(&win1)->screen, "end");
}

TEST_F(Presenter, WithoutAnyVideoTheShowRunsOnItsTimers)
{
    startShow();
    world.advance(5000);
    EXPECT_EQ(world.journal.with("w1.showVideo"), QStringList());
    EXPECT_TRUE(world.journal.with("w1.startTimerView").contains("w1.startTimerView=5-10"));
    // VideoDidStart marks the phase and is posted at 5 s even when no video plays. The window
    // keeps the start screen and its ring is started again at 5 of 10.
    EXPECT_EQ(world.journal.with("post:"), QStringList({"post:VideoDidStart show=1"}));
    world.advance(5000);
    EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateCloseOffered);
    EXPECT_EQ(world.fake(&win1)->screen, "end");
}

TEST_F(Presenter, TheDefaultVideoServesWhenTheCatalogueHasNone)
{
    struct Row {
        const char* name;
        QUrl catalogueVideo;
    };
    // A path holding "(null)" counts as no video, just like an empty URL.
    for (const Row& row : std::vector<Row>{{"none", QUrl()}, {"a (null) path", QUrl::fromLocalFile("/cache/(null)")}}) {
        SCOPED_TRACE(row.name);
        presenter = std::make_unique<SplashScreenPresenter>(services);
        presenter->setDelayForFirstStart(30);
        world.made.clear();
        world.catalogue->video = row.catalogueVideo;
        presenter->setDefaultVideoWithURL(QUrl::fromLocalFile("/bundle/default.mp4"), QUrl());
        startShow();
        world.advance(5000);
        EXPECT_EQ(world.fake(&win1)->videoUrl, QUrl::fromLocalFile("/bundle/default.mp4"));
        EXPECT_EQ(world.fake(&win1)->screen, "video");
        presenter.reset();
    }
}

// The removal takes the way of a close: the controller is hidden and then taken from its window,
// the state becomes Closed and DidClose is posted. VideoDidStop is not, although the video was
// running.
TEST_F(Presenter, RemovingTheLastWindowDuringAShowEndsItAsACloseDoes)
{
    world.catalogue->video = QUrl::fromLocalFile("/cache/promo.mp4");
    startShow();
    world.advance(6000);
    FakeSplashController* removed = world.fake(&win1);
    presenter->removeSplashScreenWithWindow(&win1);
    EXPECT_FALSE(presenter->isShow());
    EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateClosed);
    EXPECT_EQ(world.journal.with("post:"), QStringList({"post:VideoDidStart show=1", "post:DidClose show=0"}));
    EXPECT_EQ(presenter->activeSplashScreenController(), nullptr);
    EXPECT_EQ(presenter->splashScreenControllerWithVideo(), nullptr);
    EXPECT_EQ(removed->screen, "hidden");
    EXPECT_TRUE(world.journal.entries.contains("w1.removeFromWindow"));

    world.journal.clear();
    // Enough for the rest of the show and the waiting time. No timer may reach the removed
    // controller, and the wait has to run out as it does after a close.
    world.advance(130'000);
    EXPECT_TRUE(world.journal.with("w1.").isEmpty());
    EXPECT_TRUE(presenter->waitTimeLeft());
}

TEST_F(Presenter, ARemovedVideoWindowIsNeverUsedAgain)
{
    world.catalogue->video = QUrl::fromLocalFile("/cache/promo.mp4");
    startShow();
    ASSERT_TRUE(presenter->addSplashScreenForWindow(&win2, false));
    world.advance(6000);
    presenter->removeSplashScreenWithWindow(&win1);
    EXPECT_TRUE(presenter->isShow());
    // Cleared after the removal, so an entry for w1 from here on means that the presenter still
    // holds the removed controller. The close offer and a pause with its resume are the steps that
    // would call the video window.
    world.journal.clear();
    world.advance(4000);
    world.blur(&win2);
    world.focus(&win2);
    EXPECT_TRUE(world.journal.with("w1.").isEmpty());
    EXPECT_EQ(world.fake(&win2)->screen, "end");
    world.fake(&win2)->output()->didClickClose();
    EXPECT_FALSE(presenter->isShow());
}

TEST_F(Presenter, AWindowJoiningARunningShowCatchesUp)
{
    struct Row {
        qint64 atMs;
        QString screen;
        QString ring;
    };
    // The newcomer starts at the time already shown, so its ring begins at 2 or 7 of 10 and its
    // countdown matches that of win1. At 7 s it gets the start screen and not the video, which
    // stays in one window; at 11 s the close has been offered, so it gets the end screen and no
    // ring.
    const std::vector<Row> rows = {
        {2000, "start", "w2.startTimerView=2-10"},
        {7000, "start", "w2.startTimerView=7-10"},
        {11000, "end", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.atMs);
        presenter = std::make_unique<SplashScreenPresenter>(services);
        presenter->setDelayForFirstStart(30);
        world.made.clear();
        world.catalogue->video = QUrl::fromLocalFile("/cache/promo.mp4");
        world.catalogue->interstitial = QUrl::fromLocalFile("/cache/end.png");
        startShow();
        world.advance(row.atMs);
        ASSERT_TRUE(presenter->addSplashScreenForWindow(&win2, false));
        EXPECT_EQ(world.fake(&win2)->screen, row.screen);
        if (!row.ring.isEmpty()) {
            EXPECT_TRUE(world.journal.entries.contains(row.ring));
        }
        EXPECT_EQ(world.fake(&win2)->timerText, world.fake(&win1)->timerText);
        presenter.reset();
    }

    // After the clip ended the newcomer stays hidden until the next show.
    presenter = std::make_unique<SplashScreenPresenter>(services);
    presenter->setDelayForFirstStart(30);
    world.made.clear();
    startShow();
    world.advance(11000);
    world.fake(&win1)->output()->didVideoEnded();
    ASSERT_TRUE(presenter->addSplashScreenForWindow(&win2, false));
    EXPECT_EQ(world.fake(&win2)->screen, "none");
}

TEST_F(Presenter, OneSoundButtonSetsEveryWindow)
{
    startShow();
    ASSERT_TRUE(presenter->addSplashScreenForWindow(&win2, false));
    // The click comes from the window without the focus and still sets the presenter's own value
    // and both controllers.
    world.fake(&win2)->output()->didChangeMuted(true);
    EXPECT_TRUE(presenter->muted());
    EXPECT_TRUE(world.fake(&win1)->muted);
    EXPECT_TRUE(world.fake(&win2)->muted);
}

// By default a closing window stays registered. With the mode on it is removed, but not inside the
// notification: the controller is still there until the flush runs the next turn.
TEST_F(Presenter, CloseRemovalModeRemovesAClosingWindowOnTheNextTurn)
{
    world.key = &win1;
    ASSERT_TRUE(presenter->addSplashScreenForWindow(&win1, false));
    platform::postWindowNotification(platform::NSWindowWillCloseNotification, &win1);
    world.flush();
    EXPECT_NE(presenter->splashScreenControllerWithWindow(&win1), nullptr);

    Brevalo::setARCToWindows(true);
    platform::postWindowNotification(platform::NSWindowWillCloseNotification, &win1);
    EXPECT_NE(presenter->splashScreenControllerWithWindow(&win1), nullptr);
    world.flush();
    EXPECT_EQ(presenter->splashScreenControllerWithWindow(&win1), nullptr);
}

TEST_F(Presenter, FocusNotificationsThatNameNoWindowFollowTheKeyWindow)
{
    world.key = nullptr;
    ASSERT_TRUE(presenter->addSplashScreenForWindow(&win1, false));
    world.advance(30'000);
    auto& center = platform::NotificationCenter::defaultCenter();

    // The notification carries no window, so the presenter has to look up the key window itself,
    // and world.key decides the outcome.
    world.key = &win2;  // an unregistered window becoming key gives no focus
    center.post(platform::NSWindowDidBecomeKeyNotification);
    world.flush();
    EXPECT_FALSE(presenter->isFocus());

    world.key = &win1;
    center.post(platform::NSWindowDidBecomeKeyNotification);
    world.flush();
    EXPECT_TRUE(presenter->isFocus());
    presenter->showSplashScreens();
    ASSERT_TRUE(presenter->isShow());

    world.key = nullptr;
    center.post(platform::NSWindowDidResignKeyNotification);
    world.flush();
    // With no key window left, the resignation pauses the show.
    EXPECT_TRUE(presenter->needsResumeSplashScreen());
}

// A video that its player cannot play counts as none: the video window goes on as in a show without a
// video (the start screen until the close offer, the end screen from then on), and the show stays
// in phase 2 until the close click, as without a video.
TEST_F(Presenter, AVideoThatCannotBePlayedCountsAsNone)
{
    // The first failure comes before the close offer and the second after it. At 5.2 s the window
    // returns to the start screen with the ring at 5 of 10 and waits the remaining 4800 ms; at 12
    // s the end screen has to be there as soon as the failure is reported.
    for (const qint64 failsAtMs : {5200, 12'000}) {
        SCOPED_TRACE(failsAtMs);
        presenter = std::make_unique<SplashScreenPresenter>(services);
        presenter->setDelayForFirstStart(30);
        world.made.clear();
        world.catalogue->video = QUrl::fromLocalFile("/cache/broken.mp4");
        startShow();
        world.advance(failsAtMs);
        ASSERT_EQ(world.fake(&win1)->screen, failsAtMs < 10'000 ? "video" : "video+close");
        world.journal.clear();
        world.fake(&win1)->playing = false;
        world.fake(&win1)->output()->didFailToPlayVideo();
        if (failsAtMs < 10'000) {
            EXPECT_EQ(world.fake(&win1)->screen, "start");
            EXPECT_TRUE(world.journal.with("w1.startTimerView").contains("w1.startTimerView=5-10"));
            world.advance(10'000 - failsAtMs);
        }
        EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateCloseOffered);
        EXPECT_EQ(world.fake(&win1)->screen, "end");
        EXPECT_TRUE(world.journal.with("post:").isEmpty()) << "no VideoDidStop: no video played";
        // Nothing but the close click ends this phase, so another minute changes nothing.
        world.advance(60'000);
        EXPECT_EQ(presenter->stateSplashScreen(), State::SplashScreenStateCloseOffered);
        presenter.reset();
    }
}
