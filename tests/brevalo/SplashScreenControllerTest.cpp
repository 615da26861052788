/*
 * Drives a real SplashScreenController in a shown window, with the video player and the clock
 * replaced by fakes. Results are read from the widgets, found by object name, from the calls made
 * on the output, and from the fake player's log. A show goes through showStartScreen, showVideo,
 * showEndScreen and hide; what the end screen brings depends on whether a video is still playing,
 * so tests finish or fail the player before they expect the full end screen. The controller's
 * timers run on a virtual clock that each test advances by hand.
 */
#include "SplashScreenController.h"
#include "SplashScreenPresenter.h"
#include "SplashWidgets.h"
#include "TimeProgressView.h"
#include "support/FakeVideoPlayer.h"
#include "support/SplashFakes.h"

#include <brevalo/BrevaloHelpers.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

using namespace brevalo;
using namespace brevalo::testing;

namespace {

// Keeps the calls as text in the order they arrive, so a test that compares the whole list catches
// a call too many as well as a missing one. The failure callback is not recorded here; the test
// that needs it derives from this struct.
struct RecordingOutput : SplashScreenControllerProtocolOutput {
    QStringList calls;
    void didClickOnVideo() override { calls.append("didClickOnVideo"); }
    void didChangeMuted(bool muted) override { calls.append(muted ? "didChangeMuted=1" : "didChangeMuted=0"); }
    void didClickClose() override { calls.append("didClickClose"); }
    void didVideoEnded() override { calls.append("didVideoEnded"); }
};

// Members are destroyed in reverse order, so the controller goes before the window, the output,
// the services and the clock it works with. Keep it declared last.
class Controller : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.timers = &clock;
        services.makeVideoPlayer = [this] {
            auto player = std::make_unique<FakeVideoPlayer>(playerLog);
            // The controller owns the player. This pointer is good only until the controller lets
            // the player go, which it does after a failure or at the time limit; the next player
            // made replaces it.
            lastPlayer = player.get();
            return player;
        };
        host.setObjectName("host");
        host.setCentralWidget(new QWidget);
        host.resize(800, 600);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        controller = std::make_unique<SplashScreenController>(&host, false, services);
        controller->setOutput(&output);
    }

    // Searches the whole tree under the host, so it suits tests where one controller lives there.
    // A missing child is recorded with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    template <typename T = QWidget> T* child(const char* name)
    {
        T* found = host.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // "1" for each named element that is shown, "0" for each that is hidden.
    QString shown(const std::vector<const char*>& names)
    {
        // isHidden() tells the widget's own flag, not whether it is on screen, so an element
        // counts as shown even while its parent is hidden.
        QString out;
        for (const char* name : names)
            out += child(name)->isHidden() ? '0' : '1';
        return out;
    }

    platform::VirtualTimerService clock;
    Services services;
    QStringList playerLog;
    FakeVideoPlayer* lastPlayer = nullptr;
    RecordingOutput output;
    QMainWindow host;
    std::unique_ptr<SplashScreenController> controller;
};

// The order gives each digit of the expected strings its meaning: in "1001100" the first, fourth
// and fifth are set, which are the player view, the sound button and the close button. Moving a
// name here changes those strings.
const std::vector<const char*> kElements = {
    "splashScreenPlayerView", "timeVideoLabel", "videoProgressView", "soundButton", "closeButton",
    "interstitialImage",      "lablesView"};

}  // namespace

// The inset is added to the top and taken off the height: with a central widget 600 high and an
// inset of 22 the view starts at 22 and is 578 high, so its bottom edge still meets that of the
// content.
TEST_F(Controller, ViewLiesOverTheContentBelowTheTopInsetAndStartsHidden)
{
    QWidget* view = child("SplashScreenController");
    EXPECT_EQ(view->parentWidget(), host.centralWidget());
    EXPECT_TRUE(view->isHidden());
    controller->setTopInset(22);
    EXPECT_EQ(view->geometry(), QRect(0, 22, host.centralWidget()->width(), host.centralWidget()->height() - 22));
    host.resize(900, 700);
    QCoreApplication::sendPostedEvents();
    // The inset was not set again after the resize, so the controller has to remember it and apply
    // it to the new size.
    EXPECT_EQ(view->geometry().height(), host.centralWidget()->height() - 22);
    EXPECT_EQ(view->width(), host.centralWidget()->width());

    QWidget plain;
    plain.resize(300, 200);
    SplashScreenController onPlain(&plain, true, services);
    EXPECT_EQ(onPlain.view()->parentWidget(), &plain);
    EXPECT_TRUE(onPlain.isUnityWindow());
}

TEST_F(Controller, LabelsShowTheLocalisedTexts)
{
    EXPECT_EQ(child<QLabel>("textCommentFieldFirst")->text(), ZAVStringFromKey("ApplicationWillBeLaunchedTextFirst"));
    EXPECT_EQ(child<QLabel>("textCommentFieldSecond")->text(), ZAVStringFromKey("ApplicationWillBeLaunchedTextSecond"));
    // The checks above would also pass if the lookup merely gave its key back; this one shows that
    // a text was found.
    EXPECT_NE(child<QLabel>("textCommentFieldFirst")->text(), QString("ApplicationWillBeLaunchedTextFirst"));
}

// Each row sets at most one flag on a fresh controller and takes it through four columns: states
// 1, 2 and 3 without an end picture, then state 3 with one. In a pair such as "01" the icon is
// hidden and the background picture shown. The flags must not touch the other elements, so these
// are compared with the same list for every row.
TEST_F(Controller, StateTable)
{
    struct Row {
        const char* flag;
        // icon and background picture shown (1) or hidden (0): start, video, end, end with a picture
        QString iconAndPicture;
    };
    const std::vector<Row> rows = {
        {"none", "11 00 11 00"},
        {"hiddenIcon", "01 00 01 00"},
        {"hiddenIconBeforeVideo", "01 00 11 00"},
        {"hiddenIconAfterVideo", "11 00 01 00"},
        {"hiddenBackgroundImage", "10 00 10 00"},
        {"hiddenBackgroundImageBeforeVideo", "10 00 11 00"},
        {"hiddenBackgroundImageAfterVideo", "11 00 10 00"},
    };
    // player, video countdown, video ring, sound, close, end picture, labels
    const QStringList others = {"0000001", "1111000", "0000100", "0000110"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flag);
        // The fixture's controller has a view with the same object names in this host, so the
        // lookups below start from this controller's own view.
        SplashScreenController c(&host, false, services);
        const QString flag = row.flag;
        c.setHiddenIcon(flag == "hiddenIcon");
        c.setHiddenIconBeforeVideo(flag == "hiddenIconBeforeVideo");
        c.setHiddenIconAfterVideo(flag == "hiddenIconAfterVideo");
        c.setHiddenBackgroundImage(flag == "hiddenBackgroundImage");
        c.setHiddenBackgroundImageBeforeVideo(flag == "hiddenBackgroundImageBeforeVideo");
        c.setHiddenBackgroundImageAfterVideo(flag == "hiddenBackgroundImageAfterVideo");
        QStringList iconAndPicture, elements;
        for (int column = 0; column < 4; ++column) {
            // The file does not exist, yet the end picture is expected to show in the last column:
            // the layout goes by the URL being set, not by a picture having loaded.
            c.setInterstitialUrl(column == 3 ? QUrl::fromLocalFile("/nonexistent/end.png") : QUrl());
            c.swapViewForState(column == 3 ? 3 : column + 1);
            QWidget* view = c.view();
            EXPECT_FALSE(view->isHidden());
            QString icons, state;
            icons += view->findChild<QWidget*>("iconImageView")->isHidden() ? '0' : '1';
            icons += view->findChild<QWidget*>("bgImage")->isHidden() ? '0' : '1';
            for (const char* name : kElements)
                state += view->findChild<QWidget*>(name)->isHidden() ? '0' : '1';
            iconAndPicture.append(icons);
            elements.append(state);
        }
        EXPECT_EQ(iconAndPicture.join(' '), row.iconAndPicture);
        EXPECT_EQ(elements, others);
        // Numbers outside 1 to 3 must not bring another screen. Had either been taken for the
        // start state, the labels would be showing again.
        c.swapViewForState(7);
        c.swapViewForState(0);
        EXPECT_EQ(c.view()->findChild<QWidget*>("lablesView")->isHidden(), true);  // still the end screen
    }
}

// One surface takes the clicks on all three screens, and the state decides what they mean: nothing
// on the start screen, didClickOnVideo during the video and on the end screen.
TEST_F(Controller, ClicksReachTheRightPresenterCall)
{
    QWidget* surface = child("urlButton");
    controller->showStartScreen();
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_TRUE(output.calls.isEmpty());

    controller->setVideoUrl(QUrl::fromLocalFile("/cache/promo.mp4"));
    controller->showVideo();
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseClick(child<QAbstractButton>("soundButton"), Qt::LeftButton);
    QTest::mouseClick(child<QAbstractButton>("soundButton"), Qt::LeftButton);
    EXPECT_EQ(output.calls, QStringList({"didClickOnVideo", "didChangeMuted=1", "didChangeMuted=0"}));

    output.calls.clear();
    // The clip has to end first; otherwise showEndScreen() would only add the close button to the
    // running video.
    lastPlayer->finish();
    controller->showEndScreen();
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseClick(child<QAbstractButton>("closeButton"), Qt::LeftButton);
    EXPECT_EQ(output.calls, QStringList({"didVideoEnded", "didClickOnVideo", "didClickClose"}));
}

TEST_F(Controller, VideoStartsFromZeroMutedAsSetAndReportsItsEnd)
{
    controller->setMuted(true);
    controller->setVideoUrl(QUrl::fromLocalFile("/cache/promo.mp4"));
    controller->showStartScreen();
    controller->showVideo();
    // The log is compared in full and in order: source and mute are set before play, so no sound
    // escapes from a muted show, and the earlier setMuted() reached no player because none existed
    // yet.
    EXPECT_EQ(playerLog, QStringList({"source=file:///cache/promo.mp4", "muted=1", "seek=0", "play"}));
    EXPECT_TRUE(child<QAbstractButton>("soundButton")->isChecked());
    EXPECT_FALSE(controller->canShowEnd());

    lastPlayer->deliver(QImage(64, 36, QImage::Format_RGB32));
    EXPECT_EQ(child<VideoFrameView>("splashScreenPlayerView")->frame().size(), QSize(64, 36));

    // During playback the end screen only brings the close button.
    controller->showEndScreen();
    // The countdown and its ring go, while the picture, the sound button and now the close button
    // stay.
    EXPECT_EQ(shown(kElements), "1001100");
    lastPlayer->finish();
    EXPECT_EQ(output.calls, QStringList({"didVideoEnded"}));
    EXPECT_TRUE(controller->canShowEnd());

    // A clip at its end is not played again on resume.
    playerLog.clear();
    controller->pauseShowVideo();
    controller->continueShowVideo();
    // The pause is passed on, but no "play" follows it.
    EXPECT_EQ(playerLog, QStringList({"pause"}));
    controller->showEndScreen();
    EXPECT_EQ(shown(kElements), "0000100");
}

TEST_F(Controller, MutingReachesAPlayerThatIsReady)
{
    controller->setVideoUrl(QUrl::fromLocalFile("/cache/promo.mp4"));
    controller->showVideo();
    playerLog.clear();
    controller->setMuted(true);
    EXPECT_EQ(playerLog, QStringList({"muted=1"}));
    EXPECT_TRUE(controller->isMuted());
}

// A show pins the window by setting both size limits to its current size, so the limits from
// before have to be kept and put back by hide().
TEST_F(Controller, WindowSizeIsFixedDuringAShowAndRestoredAfterwards)
{
    host.setMinimumSize(300, 200);
    const QSize maxBefore = host.maximumSize();
    controller->showStartScreen();
    EXPECT_EQ(host.minimumSize(), host.size());
    EXPECT_EQ(host.maximumSize(), host.size());
    controller->hide();
    EXPECT_EQ(host.minimumSize(), QSize(300, 200));
    EXPECT_EQ(host.maximumSize(), maxBefore);
    EXPECT_TRUE(controller->view()->isHidden());

    // A controller that never showed its start screen leaves the window as it is.
    host.setFixedSize(640, 480);
    SplashScreenController late(&host, false, services);
    // Nothing was saved here, so there is nothing to restore; writing limits back regardless would
    // undo the fixed size of 640 by 480.
    late.hide();
    EXPECT_EQ(host.minimumSize(), QSize(640, 480));
    EXPECT_EQ(host.maximumSize(), QSize(640, 480));
}

// The look applies to both rings alike. The border colour ends up as the ring's
// backgroundProgressColor, not as its backgroundColor, which comes from the timer background.
TEST_F(Controller, RingsFollowTheLookAndThePresenter)
{
    controller->setTimerBorderColor(Qt::red);
    controller->setTimerProgressColor(Qt::blue);
    controller->setTimerBackgroundColor(Qt::green);
    controller->setTimerBorderWidth(3);
    controller->setTimerProgressWidth(5);
    for (const char* name : {"timeProgressView", "videoProgressView"}) {
        SCOPED_TRACE(name);
        auto* ring = child<TimeProgressView>(name);
        EXPECT_EQ(ring->backgroundProgressColor(), QColor(Qt::red));
        EXPECT_EQ(ring->progressColor(), QColor(Qt::blue));
        EXPECT_EQ(ring->backgroundColor(), QColor(Qt::green));
        EXPECT_EQ(ring->widthBorder(), 3);
        EXPECT_EQ(ring->widthProgress(), 5);
    }
    // The value is a percentage of the whole span: one second of ten gives 10. The second spent
    // paused adds nothing, so after three seconds on the clock the ring stands at 20.
    controller->startTimerViewFromSec(0, 10);
    clock.advance(1000);
    EXPECT_EQ(child<TimeProgressView>("timeProgressView")->val1(), 10);
    controller->pauseShow();
    clock.advance(1000);
    EXPECT_EQ(child<TimeProgressView>("timeProgressView")->val1(), 10);
    controller->continueShow();
    clock.advance(1000);
    EXPECT_EQ(child<TimeProgressView>("timeProgressView")->val1(), 20);
}

TEST_F(Controller, AppIconShowsWhenNoIconWasSet)
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    SplashScreenController withoutIcon(&host, false, services);
    SplashScreenController withIcon(&host, false, services);
    QImage own(16, 16, QImage::Format_ARGB32);
    own.fill(Qt::blue);
    withIcon.setIcon(own);
    // Posted events are delivered before the images are read, so an application icon that arrived
    // late and replaced the icon set by hand would be noticed.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(withoutIcon.view()->findChild<ScaledImageView*>("iconImageView")->image().isNull());
    EXPECT_EQ(withIcon.view()->findChild<ScaledImageView*>("iconImageView")->image().pixelColor(0, 0),
              QColor(Qt::blue));
}

TEST_F(Controller, RemovedViewLeavesTheWindow)
{
    // No event is handled between the call and the search, so the view must have left the host by
    // the time the call returns.
    controller->removeFromWindow();
    EXPECT_EQ(host.findChild<QWidget*>("SplashScreenController"), nullptr);
}

// The host sets no icon of its own: the splash screens the presenter makes show the application's icon.
TEST(RegisteredSplashScreen, ShowsTheApplicationIconWhenTheHostSetsNone)
{
    QImage appIcon(32, 32, QImage::Format_ARGB32);
    appIcon.fill(Qt::red);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(appIcon)));
    platform::VirtualTimerService clock;
    Services services;
    services.timers = &clock;
    auto catalogue = std::make_shared<FakeCatalogue>();
    services.makeDownloader = [catalogue] { return catalogue; };
    services.makeSplashController = [&services](QWidget* window, bool isUnity) {
        return std::make_shared<SplashScreenController>(window, isUnity, services);
    };
    SplashScreenPresenter presenter(services);
    // Declared after the presenter, the window is destroyed before it, so a controller the
    // presenter still holds outlives its window here.
    QMainWindow host;
    host.setCentralWidget(new QWidget);
    ASSERT_TRUE(presenter.addSplashScreenForWindow(&host, false));
    QCoreApplication::sendPostedEvents();
    const auto* icon = host.findChild<ScaledImageView*>("iconImageView");
    ASSERT_NE(icon, nullptr);
    ASSERT_FALSE(icon->image().isNull());
    EXPECT_EQ(icon->image().pixelColor(icon->image().width() / 2, icon->image().height() / 2), QColor(Qt::red));
}

// The host may delete its window without removing it first; whatever the presenter still asks of the
// controller afterwards must do nothing.
TEST(SplashScreenControllerAlone, AWindowDeletedDuringAShowLeavesTheControllerHarmless)
{
    platform::VirtualTimerService clock;
    QStringList playerLog;
    Services services;
    services.timers = &clock;
    services.makeVideoPlayer = [&playerLog] { return std::make_unique<FakeVideoPlayer>(playerLog); };
    auto* window = new QMainWindow;
    window->setCentralWidget(new QWidget);
    window->resize(800, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    SplashScreenController controller(window, false, services);
    controller.showStartScreen();
    controller.startTimerViewFromSec(0, 10);
    ASSERT_NE(controller.view(), nullptr);

    delete window;
    EXPECT_EQ(controller.view(), nullptr);
    controller.pauseShow();
    controller.continueShow();
    controller.setTextColor(Qt::red);
    controller.setMuted(true);
    controller.showVideo();
    controller.startVideoTimerViewFromSec(0, 5);
    controller.pauseShowVideo();
    controller.continueShowVideo();
    controller.showEndScreen();
    controller.hide();
    controller.removeFromWindow();
    // Twenty seconds run past both the 10 s and the 5 s ring, so a timer still aimed at the
    // deleted widgets would fire here.
    clock.advance(20'000);
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.view(), nullptr);
}

TEST_F(Controller, AVideoThePlayerCannotPlayIsLetGoAndReported)
{
    struct FailOutput : RecordingOutput {
        void didFailToPlayVideo() override { calls.append("didFailToPlayVideo"); }
    } failOutput;
    controller->setOutput(&failOutput);
    controller->setVideoUrl(QUrl::fromLocalFile("/cache/broken.mp4"));
    controller->showStartScreen();
    controller->showVideo();
    ASSERT_NE(lastPlayer, nullptr);
    lastPlayer->fail();
    EXPECT_EQ(failOutput.calls, QStringList({"didFailToPlayVideo"}));
    EXPECT_EQ(controller->player(), nullptr) << "a player that cannot play is let go";
    EXPECT_TRUE(controller->canShowEnd());
    EXPECT_EQ(clock.pendingCount(), 0) << "no limit timer is left for a video that is gone";
    controller->showEndScreen();
    EXPECT_EQ(shown(kElements), "0000100");

    // A player that finds out at once: the video screen never shows.
    failOutput.calls.clear();
    // The controller built in SetUp has to pick up this new factory on its next showVideo(). With
    // failOnSource the failure comes inside that call, before the video screen is up.
    services.makeVideoPlayer = [this] {
        auto player = std::make_unique<FakeVideoPlayer>(playerLog);
        player->failOnSource = true;
        lastPlayer = player.get();
        return player;
    };
    controller->showStartScreen();
    controller->showVideo();
    EXPECT_EQ(failOutput.calls, QStringList({"didFailToPlayVideo"}));
    EXPECT_EQ(controller->player(), nullptr);
    EXPECT_EQ(shown(kElements), "0000001") << "still the start screen";
    // failOutput is local and dies before the fixture's controller, which must not be left
    // pointing at it.
    controller->setOutput(&output);
}

// A video plays for twice the length it declares, at most ten minutes, or a minute while it declares
// none, paused time not counted; then it counts as ended and its player is let go.
TEST_F(Controller, AVideoPlaysNoLongerThanItsLimit)
{
    struct Row {
        qint64 declaredMs;  // 0: declares none
        qint64 limitMs;
    };
    // An hour doubled would be 7,200,000 ms, so the last row is held at the ten-minute cap of
    // 600,000.
    for (const Row& row : std::vector<Row>{{0, 60'000}, {3'000, 6'000}, {45'000, 90'000}, {3'600'000, 600'000}}) {
        SCOPED_TRACE(row.declaredMs);
        EXPECT_EQ(SplashScreenController::videoLimitMs(row.declaredMs), row.limitMs);
        output.calls.clear();
        controller->setVideoUrl(QUrl::fromLocalFile("/cache/long.mp4"));
        controller->showStartScreen();
        controller->showVideo();
        ASSERT_NE(lastPlayer, nullptr);
        lastPlayer->declareDuration(row.declaredMs);  // known only once the clip is loaded
        clock.advance(1000);
        controller->pauseShowVideo();
        // The pause lasts as long as the whole limit, so counting it would end the video.
        clock.advance(row.limitMs);  // paused: does not count
        controller->continueShowVideo();
        // One second was played before the pause. For a 3 s clip that is 1000 + 4999 = 5999 ms,
        // one short of the limit of 6000.
        clock.advance(row.limitMs - 1000 - 1);
        EXPECT_TRUE(output.calls.isEmpty());
        EXPECT_NE(controller->player(), nullptr);
        clock.advance(1);
        EXPECT_EQ(output.calls, QStringList({"didVideoEnded"}));
        EXPECT_EQ(controller->player(), nullptr);
        EXPECT_TRUE(controller->canShowEnd());
        controller->hide();
    }

    // A length declared while the video plays moves its limit at once.
    output.calls.clear();
    controller->showStartScreen();
    controller->showVideo();
    clock.advance(500);
    lastPlayer->declareDuration(3'000);
    // The new limit counts from the start of the video, not from the declaration: 500 + 5499 =
    // 5999 ms, and the next millisecond ends it.
    clock.advance(5'499);
    EXPECT_TRUE(output.calls.isEmpty());
    clock.advance(1);
    EXPECT_EQ(output.calls, QStringList({"didVideoEnded"}));
}
