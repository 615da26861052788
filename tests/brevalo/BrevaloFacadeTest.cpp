/*
 * Drives the static functions of the Brevalo class against a fake world and checks what reaches
 * the presenter, the splash controllers and the banners behind them. The fixture wires the world
 * into the services before a test makes its first call, because the presenter and the banners are
 * created lazily by such calls. Results are read from the fake controllers, the world's journal,
 * the presenter and the captured log. Time moves only when a test advances the world, except where
 * real windows or replies are awaited.
 */
#include "BrevaloFacade.h"
#include "SplashOptions.h"
#include "support/PresenterFixture.h"

#include <brevalo/Brevalo.h>

#include <platform/Bundle.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brevalo;
using namespace brevalo::testing;

namespace {

// Global because a Qt message handler is a plain function and can't carry state.
QStringList logLines;
// Keeps only the text and prints nothing, so while it is installed Qt messages appear in logLines
// and not on the console.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logLines.append(message);
}

// Each test case runs in a process of its own, so the facade's objects start fresh in every case.
class Facade : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.wire(Services::current());
        world.isShowing = [] { return Brevalo::isShowSplashScreen(); };
        // The names show up in the journal ("banner.w1") and in the list of focus events, where
        // they tell the windows apart.
        win1.setObjectName("w1");
        win2.setObjectName("w2");
        logLines.clear();
        qInstallMessageHandler(captureLog);
    }
    // A null handler puts Qt's default one back.
    void TearDown() override { qInstallMessageHandler(nullptr); }
    // A show begins only in a window on screen.
    static void showOnScreen(QWidget& window)
    {
        window.show();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Declared before the windows and therefore destroyed after them.
    SplashWorld world;
    QWidget win1, win2;
};

}  // namespace

// Asking for the state must not create the presenter; only show() does, and that starts exactly
// one catalogue download.
TEST_F(Facade, PresenterIsMadeOnFirstUseAndStartsTheCatalogue)
{
    // Queried again after the two questions below, to prove that they left it uncreated.
    EXPECT_EQ(existingPresenter(), nullptr);
    EXPECT_FALSE(Brevalo::isShowSplashScreen());
    EXPECT_FALSE(Brevalo::isDebugModeActivate());
    EXPECT_EQ(existingPresenter(), nullptr);
    EXPECT_EQ(world.catalogue->downloads, 0);

    Brevalo::show();
    ASSERT_NE(existingPresenter(), nullptr);
    EXPECT_EQ(existingPresenter()->delayForFirstStart(), 30);
    EXPECT_EQ(existingPresenter()->waitTime(), 120);
    EXPECT_EQ(world.catalogue->downloads, 1);
}

TEST_F(Facade, RegistrationAnswersTrueThenFalse)
{
    EXPECT_TRUE(Brevalo::addSplashScreenToWindow(&win1));
    EXPECT_FALSE(Brevalo::addSplashScreenToWindow(&win1));
    // Both ways to register share one list, so a window added by one is already known to the
    // other.
    EXPECT_FALSE(Brevalo::addSplashScreenToUnityWindow(&win1));
    EXPECT_TRUE(Brevalo::addSplashScreenToUnityWindow(&win2));
    // Two windows, two controllers: the refused calls made none.
    EXPECT_EQ(world.made.size(), 2u);
    Brevalo::removeSplashScreenFromWindow(&win1);
    EXPECT_TRUE(Brevalo::addSplashScreenToWindow(&win1));
}

TEST_F(Facade, OptionsReachEveryControllerBeforeAndAfterRegistration)
{
    // The pixels are left unset, since the test only asks whether a picture is null.
    const QImage picture(4, 4, QImage::Format_ARGB32);
    // Set while no window is registered, so these values have to be kept and handed to the
    // controller made later.
    Brevalo::setSplashScreenBackgroundColor(QColor(10, 20, 30));
    Brevalo::setSplashScreenTimerBorderWidth(-3, 5);
    Brevalo::setSplashScreenTopInset(22.7);
    Brevalo::setSplashScreenHiddenIconAfterVideo(true);
    Brevalo::setSplashScreenBackgroundImage(picture);
    ASSERT_TRUE(Brevalo::addSplashScreenToWindow(&win1));
    FakeSplashController* first = world.fake(&win1);
    EXPECT_EQ(first->backgroundColor, QColor(10, 20, 30));
    // A negative width becomes 0, while the progress width given in the same call stays as it is.
    EXPECT_EQ(first->timerBorderWidth, 0.0);
    EXPECT_EQ(first->timerProgressWidth, 5.0);
    EXPECT_EQ(first->topInset, 22.0);  // the options map hands the inset over as a whole number
    EXPECT_TRUE(first->hiddenIconAfterVideo);
    EXPECT_FALSE(first->backgroundImage.isNull());
    // Options not set so far arrive with their defaults.
    EXPECT_TRUE(first->icon.isNull());
    EXPECT_EQ(first->textColor, QColor(Qt::black));
    EXPECT_EQ(first->timerBorderColor, QColor::fromRgbF(0.5f, 0.5f, 0.5f));

    // Pairs a setter with the check that its value arrived. The checks run twice: on a controller
    // that exists when the setter is called, and on one made afterwards.
    struct Row {
        const char* name;
        std::function<void()> set;
        std::function<bool(const FakeSplashController&)> holds;
    };
    const std::vector<Row> rows = {
        {"text colour", [] { Brevalo::setSplashScreenTextColor(Qt::red); },
         [](const FakeSplashController& c) { return c.textColor == QColor(Qt::red); }},
        {"timer text colour", [] { Brevalo::setSplashScreenTimerTextColor(Qt::blue); },
         [](const FakeSplashController& c) { return c.timerTextColor == QColor(Qt::blue); }},
        {"timer background", [] { Brevalo::setSplashScreenTimerBackgroundColor(Qt::green); },
         [](const FakeSplashController& c) { return c.timerBackgroundColor == QColor(Qt::green); }},
        {"ring colours", [] { Brevalo::setSplashScreenTimerBorderColor(Qt::cyan, Qt::magenta); },
         [](const FakeSplashController& c) {
             return c.timerBorderColor == QColor(Qt::cyan) && c.timerProgressColor == QColor(Qt::magenta);
         }},
        {"scaling", [] { Brevalo::setSplashScreenBackgroundImageScaling(3); },
         [](const FakeSplashController& c) { return c.scaling == 3; }},
        {"icon", [picture] { Brevalo::setSplashScreenIcon(picture); },
         [](const FakeSplashController& c) { return !c.icon.isNull(); }},
        {"hidden icon", [] { Brevalo::setSplashScreenHiddenIcon(true); },
         [](const FakeSplashController& c) { return c.hiddenIcon; }},
        {"hidden icon before", [] { Brevalo::setSplashScreenHiddenIconBeforeVideo(true); },
         [](const FakeSplashController& c) { return c.hiddenIconBeforeVideo; }},
        {"hidden picture", [] { Brevalo::setSplashScreenHiddenBackgroundImage(true); },
         [](const FakeSplashController& c) { return c.hiddenBackgroundImage; }},
        {"hidden picture after", [] { Brevalo::setSplashScreenHiddenBackgroundImageAfterVideo(true); },
         [](const FakeSplashController& c) { return c.hiddenBackgroundImageAfterVideo; }},
        {"hidden picture before", [] { Brevalo::setSplashScreenHiddenBackgroundImageBeforeVideo(true); },
         [](const FakeSplashController& c) { return c.hiddenBackgroundImageBeforeVideo; }},
        {"top inset", [] { Brevalo::setSplashScreenTopInset(40); },
         [](const FakeSplashController& c) { return c.topInset == 40; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.set();
        EXPECT_TRUE(row.holds(*first));
    }
    // Registered after the changes, so it can know them only from the stored options.
    ASSERT_TRUE(Brevalo::addSplashScreenToWindow(&win2));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.holds(*world.fake(&win2)));
    }
    // The stored value is the corrected 0 and not the -3 that was given.
    EXPECT_EQ(existingPresenter()->splashScreenOptions().value(SplashOptionKey::timerBorderWidth).toDouble(), 0.0);

    // A picture taken away again is gone for later windows too.
    Brevalo::setSplashScreenIcon(QImage());
    EXPECT_TRUE(first->icon.isNull());
    EXPECT_FALSE(existingPresenter()->splashScreenOptions().contains(SplashOptionKey::icon));
}

// Pictures have no default entry; their keys exist only while a picture is set.
TEST_F(Facade, DefaultOptionsAreTheSixteenEntries)
{
    const QVariantMap options = defaultSplashOptions();
    EXPECT_EQ(options.size(), 16);
    EXPECT_FALSE(options.contains("icon"));
    EXPECT_FALSE(options.contains("backgroundImage"));
    EXPECT_EQ(options.value("timerProgressColor").value<QColor>(), QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3));
    EXPECT_EQ(options.value("timerBorderWidth").toDouble(), 2.0);
    EXPECT_EQ(options.value("timerProgressWidth").toDouble(), 4.0);
    // Keys are matched letter for letter, and this is the spelling the map uses.
    EXPECT_TRUE(options.contains("backgoundImageScaling"));
}

TEST_F(Facade, PerWindowTopInsetReachesOnlyThatWindow)
{
    ASSERT_TRUE(Brevalo::addSplashScreenToWindow(&win1));
    ASSERT_TRUE(Brevalo::addSplashScreenToWindow(&win2));
    // Given for one window, the inset keeps its fraction, unlike the call for all windows, which
    // turned 22.7 into 22. It also stays out of the stored options.
    Brevalo::setSplashScreenTopInset(22.5, &win2);
    EXPECT_EQ(world.fake(&win1)->topInset, 0.0);
    EXPECT_EQ(world.fake(&win2)->topInset, 22.5);
    EXPECT_EQ(existingPresenter()->splashScreenOptions().value("topInset").toDouble(), 0.0);
}

TEST_F(Facade, LoadTimeAndDelayChecks)
{
    // Debug mode is on in the tests that read the log.
    Brevalo::activateDebugMode();
    struct LoadRow {
        qint64 given;
        qint64 stored;
        bool warns;
    };
    // Values from 1 to 15 are accepted. The rows try both ends and their neighbours 0 and 16,
    // which leave 5 stored and log a warning.
    for (const LoadRow& row : std::vector<LoadRow>{{0, 5, true}, {16, 5, true}, {1, 1, false}, {15, 15, false}}) {
        SCOPED_TRACE(row.given);
        // Otherwise the warning of an earlier row would still be found in a row that expects none.
        logLines.clear();
        Brevalo::setSplashScreenLoadTime(row.given);
        EXPECT_EQ(existingPresenter()->loadTime(), row.stored);
        EXPECT_EQ(logLines.contains("BREVALO :: WARNING :: invalid loadTime value"), row.warns);
    }
    struct DelayRow {
        double given;
        qint64 stored;
    };
    // A negative delay gives the default of 30, fractions are cut off, and 0 is a valid delay.
    for (const DelayRow& row : std::vector<DelayRow>{{-1, 30}, {12.9, 12}, {0, 0}, {45, 45}}) {
        SCOPED_TRACE(row.given);
        Brevalo::setSplashScreenDelay(row.given);
        EXPECT_EQ(existingPresenter()->delayForFirstStart(), row.stored);
    }
    Brevalo::setSplashScreenWaitingVideoTimeSeconds(7);
    EXPECT_EQ(existingPresenter()->waitTime(), 7);
}

// The load time of 12 is unlike the 5 seconds at which the state changes below, so a timing that
// depended on it would be noticed.
TEST_F(Facade, TheShowTimingDoesNotDependOnTheLoadTime)
{
    showOnScreen(win1);
    Brevalo::setSplashScreenLoadTime(12);
    // Cut to 12 seconds, so the first start is allowed after 12000 ms: the test asks once at 11999
    // and once at 12000.
    Brevalo::setSplashScreenDelay(12.9);
    world.key = &win1;
    ASSERT_TRUE(Brevalo::addSplashScreenToWindow(&win1));
    world.flush();
    Brevalo::setSplashScreenDelay(100);  // too late for the running first-start timer
    world.advance(11'999);
    Brevalo::show();
    EXPECT_FALSE(Brevalo::isShowSplashScreen());
    world.advance(1);
    Brevalo::show();
    ASSERT_TRUE(Brevalo::isShowSplashScreen());
    EXPECT_EQ(Brevalo::splashScreenStartCount(), 1);
    // Counted from the start of the show, the video comes at 5 seconds and the offer to close at
    // 10.
    world.advance(5000);
    EXPECT_EQ(existingPresenter()->stateSplashScreen(), SplashScreenPresenter::SplashScreenStateVideo);
    world.advance(5000);
    EXPECT_EQ(existingPresenter()->stateSplashScreen(), SplashScreenPresenter::SplashScreenStateCloseOffered);
}

TEST_F(Facade, SplashCheckWarnsBeforeThePresenterExists)
{
    Brevalo::activateDebugMode();
    Brevalo::setSplashScreenTextColor(Qt::red);
    Brevalo::setSplashScreenTextColor(Qt::blue);
    // Two calls but one warning: by the second call the presenter exists. The whole list is
    // compared, so a repeat would fail.
    EXPECT_EQ(logLines, QStringList({"BREVALO :: WARNING :: SplashScreen controller not initialized!"}));
}

TEST_F(Facade, ForceShowCancelsTheWaitsAndNeedsFocus)
{
    showOnScreen(win1);
    // Without a focused window forceShow() shows nothing, yet it still cancels the first-start
    // wait.
    world.key = nullptr;
    ASSERT_TRUE(Brevalo::addSplashScreenToWindow(&win1));
    Brevalo::forceShow();
    EXPECT_FALSE(Brevalo::isShowSplashScreen());
    // Twice the default delay of 30 seconds, so a timer still running would have ended by now.
    world.advance(60'000);
    Brevalo::show();  // the first-start timer was cancelled: the wait never ends
    EXPECT_FALSE(Brevalo::isShowSplashScreen());
    EXPECT_FALSE(existingPresenter()->needShow());

    world.focus(&win1);
    Brevalo::forceShow();
    EXPECT_TRUE(Brevalo::isShowSplashScreen());
    // A second call during the show must not begin another, so the count stays at 1.
    Brevalo::forceShow();
    EXPECT_EQ(Brevalo::splashScreenStartCount(), 1);
}

// The id may come with or without its prefix, in the spellings tried here; the link always carries
// one lower-case "id".
TEST_F(Facade, StoreLinkBuilder)
{
    for (const char* id : {"42", "Id42", "ID42"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Brevalo::urlFromAppID(id).toString(), QString("macappstores://apps.quorvex.com/app/id42"));
    }
}

TEST_F(Facade, DefaultVideoFromTheHostBundle)
{
    showOnScreen(win1);
    QTemporaryDir bundle;
    QDir(bundle.path()).mkpath("Resources");
    QFile video(bundle.filePath("Resources/Farrowlight 2 bannershit.mp4"));
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    video.write("x");
    // Closed so that the byte is on disk before the file is looked up.
    video.close();
    // Has to come before setDefaultVideoName, which looks for the file under this root.
    platform::Bundle::setMainRoot(bundle.path());
    Brevalo::activateDebugMode();

    Brevalo::setDefaultVideoName("Farrowlight 2 bannershit.mp4", "ID555");
    const QUrl expected = QUrl::fromLocalFile(QFileInfo(video).absoluteFilePath());
    EXPECT_TRUE(logLines.contains("LOAD VIDEO WITH URL : " + expected.toString()));
    // The name comes from the catalogue's answer for the id and arrives later, so this wait runs
    // in real time, for at most 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return existingPresenter()->defaultVideoName() == "Default App"; }, 5000));
    EXPECT_TRUE(world.catalogue->askedPaths.contains("/app/id555"));

    world.key = &win1;
    ASSERT_TRUE(Brevalo::addSplashScreenToWindow(&win1));
    world.flush();
    Brevalo::forceShow();
    // Five seconds into the show the video phase begins and the controller is given the address.
    world.advance(5000);
    EXPECT_EQ(world.fake(&win1)->videoUrl, expected);

    logLines.clear();
    // A file that isn't in the bundle gives no address, which the log writes as "(null)".
    Brevalo::setDefaultVideoName("missing.mp4", "1");
    EXPECT_EQ(logLines, QStringList({"LOAD VIDEO WITH URL : (null)"}));
}

TEST_F(Facade, BannerOperationsAgainstARecordingBanner)
{
    Brevalo::activateDebugMode();
    // No banner exists yet, so both calls log an error and create nothing. Their values are kept
    // all the same: the first banner below starts with height 60 and bottom inset 4.
    Brevalo::setBannersSmallImage();
    Brevalo::setBannersBottomInset(4);
    EXPECT_EQ(logLines.count("BREVALO :: ERROR :: Banner controller not initialized!"), 2);
    EXPECT_EQ(existingBanners(), nullptr);

    logLines.clear();
    // The first call finds no banner for the window, logs that, and makes one. The second finds
    // it, so it logs nothing and the count stays 1.
    Brevalo::addBannerForWindow(&win1);
    EXPECT_EQ(logLines, QStringList({"BREVALO :: ERROR :: Window is Empty!"}));
    logLines.clear();
    Brevalo::addBannerForWindow(&win1);
    EXPECT_TRUE(logLines.isEmpty());
    ASSERT_NE(existingBanners(), nullptr);
    EXPECT_EQ(existingBanners()->size(), 1u);
    EXPECT_EQ(world.journal.with("banner.w1"), QStringList({"banner.w1.create", "banner.w1.height=60",
                                                            "banner.w1.bottomInset=4", "banner.w1.centerXInset=0"}));

    Brevalo::addBannerForWindow(&win2);
    world.journal.clear();
    // Calls for all banners reach w1 and then w2, the order in which they were added; calls with a
    // window touch that one alone. The large image amounts to a height of 100.
    Brevalo::setBannersHeight(80);
    Brevalo::setBannersCenterXInset(-12);
    Brevalo::setBannerLargeImageToWindow(&win2);
    Brevalo::setBannerBottomInset(9, &win1);
    Brevalo::setBannerCenterXInset(3, &win2);
    EXPECT_EQ(world.journal.entries,
              QStringList({"banner.w1.height=80", "banner.w2.height=80", "banner.w1.centerXInset=-12",
                           "banner.w2.centerXInset=-12", "banner.w2.height=100", "banner.w1.bottomInset=9",
                           "banner.w2.centerXInset=3"}));

    // A window without a banner gets an error in the log, and no banner is created or changed for
    // it.
    QWidget stranger;
    logLines.clear();
    world.journal.clear();
    Brevalo::setBannerHeight(10, &stranger);
    EXPECT_TRUE(world.journal.entries.isEmpty());
    EXPECT_EQ(logLines, QStringList({"BREVALO :: ERROR :: Window is Empty!"}));
}

TEST_F(Facade, WindowsOfTheProgramAnnounceTheirFocus)
{
    // The observers write into this list, so it is declared before their owner and outlives it.
    QStringList heard;
    QObject owner;
    for (const char* name : {platform::NSWindowDidBecomeKeyNotification, platform::NSWindowDidResignKeyNotification,
                             platform::NSWindowWillCloseNotification}) {
        // Cuts the 8 characters of "NSWindow" and the 12 of "Notification", so
        // NSWindowDidBecomeKeyNotification becomes "DidBecomeKey".
        const QString label = QString::fromLatin1(name).mid(8).chopped(12);
        platform::NotificationCenter::defaultCenter().addObserver(
            &owner, name, [&heard, label](const platform::Notification& n) {
                QWidget* window = platform::windowOf(n);
                heard.append(label + ":" + (window ? window->objectName() : "?"));
            });
    }
    // Replaces the fake world's key window with the one Qt reports, because this test moves the
    // real focus.
    Services::current().keyWindow = [] { return QApplication::activeWindow(); };
    ASSERT_TRUE(Brevalo::addSplashScreenToWindow(&win1));

    win1.show();
    win1.activateWindow();
    // Waits until the focus has really moved; otherwise the order of the announcements wouldn't be
    // fixed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win1));
    win2.show();
    win2.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win2));
    win2.close();
    // Only the first three are compared in order. Closing win2 may move the focus once more, so
    // its closing is merely looked for anywhere in the list.
    EXPECT_EQ(heard.mid(0, 3), QStringList({"DidBecomeKey:w1", "DidResignKey:w1", "DidBecomeKey:w2"}));
    EXPECT_TRUE(heard.contains("WillClose:w2"));
}
