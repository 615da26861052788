/*
 * Drives the application delegate and its window controller through closing, minimising,
 * reopening, the dock and tray menus and the end of the program. The fixture shows one window in
 * this process; its tests trigger menu actions or call the delegate, then read back the window
 * state, the music and the menu titles. The termination tests count calls of the delegate's write
 * hook, and the real endings run in a child process because they end the event loop. Progress and
 * defaults are shared objects, and progress has to be loaded before it can be written.
 */
#include "ShellTestSupport.h"

#include "audio/MusicSystem.h"
#include "shell/AppDelegate.h"
#include "shell/Launch.h"
#include "shell/MainWindow.h"
#include "shell/SaveFailureNotice.h"
#include "shell/TallierMessageSink.h"
#include "shell/TrayIcon.h"
#include "shell/WindowController.h"
#include "state/DataCollection.h"

#include <platform/Defaults.h>
#include <platform/SignalQuit.h>
#include <platform/WindowNotifications.h>
#include <tallyvane/UsageReporter.h>

#include <gtest/gtest.h>

#include "TestEnv.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <functional>
#include <vector>

using namespace wm;

namespace {

QStringList titles(const QMenu* menu)
{
    QStringList out;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            out.append(action->text());
    }
    return out;
}

// Matches the whole text and returns the first hit, or null when no action carries the title.
QAction* itemTitled(const QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

// Counts the events of one type that reach a widget.
class EventCounter : public QObject {
public:
    EventCounter(QWidget* widget, QEvent::Type type) : type_(type) { widget->installEventFilter(this); }
    int count = 0;

protected:
    // The base class answers false, so the event goes on to the widget and counting does not
    // change its behaviour.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_)
            ++count;
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
};

class Delegate : public ::testing::Test {
protected:
    // The fakes go in before the controller exists, and windowDidLoad() runs before showWindow().
    // A fatal assertion here makes the framework skip the test body, so the tests use window and
    // windowMenu without checking them.
    void SetUp() override
    {
        LoggingAudioBackend::install();
        FakeServices::install();
        controller = std::make_unique<WindowController>(&delegate, storyboard);
        controller->windowDidLoad();
        controller->showWindow();
        window = controller->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        windowMenu = controller->windowMenu();
        ASSERT_NE(windowMenu, nullptr);
    }

    // Declared before the controller, which is built from the delegate and the storyboard: members
    // are destroyed in reverse order, so the controller goes first.
    AppDelegate delegate;
    RecordingStoryboard storyboard;
    std::unique_ptr<WindowController> controller;
    MainWindow* window = nullptr;
    QMenu* windowMenu = nullptr;
};

TEST_F(Delegate, MenusHoldTheirItemsAndKeys)
{
    auto* bar = qobject_cast<QMenuBar*>(window->menuWidget());
    ASSERT_NE(bar, nullptr);
    QStringList menus;
    for (QAction* action : bar->actions())
        menus.append(action->text());
    EXPECT_EQ(menus, (QStringList{"Wordmere", "Test", "Window"}));
    QMenu* app = bar->actions().first()->menu();
    EXPECT_EQ(titles(app), QStringList{"Quit Wordmere"});
    EXPECT_EQ(itemTitled(app, "Quit Wordmere")->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(titles(windowMenu), (QStringList{"Minimize", "Close"}));
    EXPECT_EQ(itemTitled(windowMenu, "Minimize")->shortcut(), QKeySequence("Ctrl+M"));
    EXPECT_EQ(itemTitled(windowMenu, "Close")->shortcut(), QKeySequence("Ctrl+W"));

    itemTitled(windowMenu, "Minimize")->trigger();
    EXPECT_TRUE(window->isMinimized());
}

// With a tray icon a closed window hides and the tray's "Open" brings it back; without one nothing could,
// so the close minimises it for the task bar. Neither adds an item to the hidden window's own menus.
TEST_F(Delegate, AClosedWindowCanAlwaysBeBroughtBack)
{
    // The window controller pauses the music for a minimised window as the delegate does for a hidden one.
    platform::installWindowNotifications();
    for (const bool tray : {true, false}) {
        SCOPED_TRACE(tray ? "tray" : "no tray");
        // Set by hand, as no tray icon is made here. With true the close leaves the window neither
        // visible nor minimised. With false it is minimised, and Qt still counts a minimised
        // window as visible, hence !tray in both checks.
        delegate.trayIconShown = tray;
        MusicSystem::Play();
        window->close();
        EXPECT_EQ(window->isVisible(), !tray);
        EXPECT_EQ(window->isMinimized(), !tray);
        EXPECT_FALSE(MusicSystem::inPlay());
        EXPECT_EQ(titles(windowMenu), (QStringList{"Minimize", "Close"}));
        std::unique_ptr<QMenu> dock(delegate.applicationDockMenu());
        ASSERT_NE(dock, nullptr);
        EXPECT_EQ(titles(dock.get()), QStringList{"Open"});
        dock->actions().first()->trigger();
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isMinimized());
        EXPECT_EQ(titles(windowMenu), (QStringList{"Minimize", "Close"}));
    }
}

// A start that hands over brings back a window that was minimised before a save failed, and the notice of
// that failure with it, on the window; the window is minimised for Qt and for the window system alike.
TEST_F(Delegate, AReopenBringsBackAMinimisedWindowAndItsNotice)
{
    const QString path = testenv::root() + "/xdg_config_home/Other/Other.plist";
    ASSERT_TRUE(QDir().mkpath(path));  // a folder in the file's place: every save fails
    platform::Defaults store(path);
    SaveFailureNotice notice(store, [this] { return static_cast<QWidget*>(window); });
    itemTitled(windowMenu, "Minimize")->trigger();
    ASSERT_TRUE(window->isMinimized());
    store.set("k", 1);
    EXPECT_FALSE(store.synchronize());
    // Two rounds let whatever the failed save queued, and whatever that queues in turn, run first;
    // a null alert then means that the notice is waiting and not merely late.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(notice.alert(), nullptr) << "the notice opened on a minimised window";

    delegate.applicationShouldHandleReopen(true);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_FALSE(window->windowHandle()->windowStates().testFlag(Qt::WindowMinimized));
    // The notice may open some turns after the window is back, so this waits up to five seconds.
    // The conditions stand in this order because alert() and box() can be null until then.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return notice.alert() && notice.alert()->box() && notice.alert()->box()->isVisible(); }, 5000));
    EXPECT_EQ(notice.alert()->box()->parentWidget(), window);
}

// Qt asks the window system for nothing to show a window it believes shown and not minimised; a window the
// window system does not show (here one Qt keeps off the screen) is withdrawn and shown afresh by a start that
// hands over. A window on screen, or minimised, is not withdrawn on the way back.
TEST_F(Delegate, AReopenShowsAfreshAWindowThatQtBelievesShownButIsNotOnScreen)
{
    struct Case {
        const char* name;
        std::function<void()> away;
        bool onScreen;
        int withdrawn;
    };
    const std::vector<Case> cases{
        {"on screen", [] {}, true, 0},
        {"minimised", [this] { window->showMinimized(); }, false, 0},
        {"shown but not on screen",
         [this] {
             // Qt looks at the attribute when it shows a window, so the window is hidden first and
             // shown again under it. After that isVisible() is true while nothing is exposed.
             window->hide();
             window->setAttribute(Qt::WA_DontShowOnScreen);
             window->show();
         },
         false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.away();
        QCoreApplication::processEvents();
        // Proves that the case produced the state it names; otherwise the count below could be
        // right for the wrong reason.
        ASSERT_EQ(window->windowHandle() && window->windowHandle()->isExposed() && !window->isMinimized(), c.onScreen);
        // Installed after away(), whose own hide() in the third case would otherwise raise the
        // count from 1 to 2.
        EventCounter hides(window, QEvent::Hide);
        delegate.applicationShouldHandleReopen(true);
        EXPECT_EQ(hides.count, c.withdrawn);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isMinimized());
        // Undoes the case: hiding and showing again without the attribute puts the window on
        // screen for the next round.
        window->setAttribute(Qt::WA_DontShowOnScreen, false);
        window->hide();
        controller->showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
}

// Opening from the dock menu leaves the music paused although it played before the close. The
// reopen in the next test differs, as it resumes the music.
TEST_F(Delegate, OpenBringsTheWindowBackSilent)
{
    delegate.trayIconShown = true;
    MusicSystem::Play();
    window->close();
    ASSERT_FALSE(MusicSystem::inPlay());
    std::unique_ptr<QMenu> dock(delegate.applicationDockMenu());
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(titles(dock.get()), QStringList{"Open"});
    dock->actions().first()->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(MusicSystem::inPlay());
}

TEST_F(Delegate, ReopenResumesOnlyWhatPlayed)
{
    delegate.trayIconShown = true;
    for (bool played : {true, false}) {
        SCOPED_TRACE(played);
        MusicSystem::Play();
        // Play() then Pause() leaves the music stopped before the close, so the reopen has nothing
        // to resume. The first round ends with the music playing, so the second has to set its own
        // state.
        if (!played)
            MusicSystem::Pause();
        window->close();
        EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(titles(windowMenu), (QStringList{"Minimize", "Close"}));
        EXPECT_EQ(MusicSystem::inPlay(), played);
    }
}

TEST_F(Delegate, DockMenuOffersOpenOnlyWhileTheWindowIsNotVisible)
{
    const auto dockTitles = [this] {
        std::unique_ptr<QMenu> menu(delegate.applicationDockMenu());
        return menu ? titles(menu.get()) : QStringList{"none"};
    };
    EXPECT_EQ(dockTitles(), QStringList{"none"});
    // A minimised window counts as not visible for the dock menu, although Qt's isVisible() is
    // true for it.
    window->showMinimized();
    EXPECT_EQ(dockTitles(), QStringList{"Open"});
    controller->showWindow();
    EXPECT_EQ(dockTitles(), QStringList{"none"});
    window->close();
    EXPECT_EQ(dockTitles(), QStringList{"Open"});

    // The tray's menu: the dock menu, then "Quit Wordmere".
    TrayIcon tray(delegate);
    QMenu menu;
    tray.fillMenu(&menu);
    EXPECT_EQ(titles(&menu), (QStringList{"Open", "Quit Wordmere"}));
    itemTitled(&menu, "Open")->trigger();
    EXPECT_TRUE(window->isVisible());
    // Filling the same menu again replaces its items; were they appended, "Open" from the first
    // call would still be listed.
    tray.fillMenu(&menu);
    EXPECT_EQ(titles(&menu), QStringList{"Quit Wordmere"});
}

// With no window controller linked there is no visible window, so "Open" is offered. Triggering it
// and reopening must both do nothing, and the reopen still answers true.
TEST(DelegateAlone, WithoutAWindowControllerTheDockOffersOpenAndShowingDoesNothing)
{
    FakeServices::install();
    AppDelegate delegate;
    std::unique_ptr<QMenu> dock(delegate.applicationDockMenu());
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(titles(dock.get()), QStringList{"Open"});
    dock->actions().first()->trigger();
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
    TrayIcon tray(delegate);
    QMenu menu;
    tray.fillMenu(&menu);
    EXPECT_EQ(titles(&menu), (QStringList{"Open", "Quit Wordmere"}));
}

// Counts the writes of the progress store.
class CountingDelegate : public AppDelegate {
public:
    int writes = 0;

protected:
    // Counts, then does the real write, so the file can be checked as well as the number. Whether
    // a write is due is decided before this call, so a skipped write leaves the count alone.
    void writeProgress() override
    {
        ++writes;
        AppDelegate::writeProgress();
    }
};

// Launches, ends the way args[0] names, and prints the number of writes.
TESTENV_CHILD(launch_and_end)
{
    LoggingAudioBackend::install();
    FakeServices::install();
    // Turns SIGTERM into an ordinary quit; under the signal's default action the process would die
    // before printing its count.
    platform::installQuitOnSignals();
    CountingDelegate delegate;
    RecordingStoryboard storyboard;
    WindowController controller(&delegate, storyboard);
    launchApplication(delegate, controller);
    DataCollection::instance().levels["Easy"][0] = 80.0f;
    const QString how = args.value(0);
    // The zero timer fires once exec() runs. Quitting earlier would have no effect, because there
    // would be no event loop to leave.
    QTimer::singleShot(0, [&] {
        if (how == "ctrl-q") {
            if (!QTest::qWaitForWindowActive(controller.window()))
                std::printf("window not active\n");
            QTest::keyClick(controller.window(), Qt::Key_Q, Qt::ControlModifier);
        } else if (how == "sigterm") {
            std::raise(SIGTERM);
        }
    });
    const int code = QApplication::exec();
    // Printed after the loop has ended, so writes made on the way out are counted.
    std::printf("writes %d\n", delegate.writes);
    return code;
}

TEST(Termination, EveryWayOfEndingWritesTheProgressOnce)
{
    for (const char* how : {"ctrl-q", "sigterm"}) {
        SCOPED_TRACE(how);
        const auto result = testenv::runChild("launch_and_end", {how});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.contains("writes 1")) << result.out.toStdString();
        // A new store on the same path reads what the child left in the file, not what this
        // process holds in memory.
        platform::Defaults stored(platform::Defaults::standard().filePath());
        EXPECT_TRUE(stored.object("levels").has_value());
        EXPECT_TRUE(stored.object("showWelcomeScrene").has_value());
    }
}

TEST(Termination, SessionEndThenQuitWritesOnceAndChangesAfterItAreWrittenAgain)
{
    FakeServices::install();
    CountingDelegate delegate;
    // Without the load nothing would be written, as the next test shows. The count then goes from
    // 0 to 1, stays at 1 because nothing changed in between, and reaches 2 after the level is set.
    DataCollection::instance().load();
    delegate.applicationWillTerminate();  // the session's end
    delegate.applicationWillTerminate();  // then the quit
    EXPECT_EQ(delegate.writes, 1);
    DataCollection::instance().levels["Hard"][4] = 50.0f;
    delegate.applicationWillTerminate();
    EXPECT_EQ(delegate.writes, 2);
}

// Progress that was not loaded must not replace what the file holds. The bytes "kept" play the
// part of earlier progress, and two ways to write are tried: the delegate's termination and save()
// called directly.
TEST(Termination, NothingIsWrittenBeforeTheStoreWasLoaded)
{
    platform::Defaults::standard().set("levels", QByteArray("kept"));
    platform::Defaults::standard().synchronize();
    CountingDelegate delegate;
    delegate.applicationWillTerminate();
    DataCollection::instance().save();
    EXPECT_EQ(delegate.writes, 0);
    platform::Defaults stored(platform::Defaults::standard().filePath());
    EXPECT_EQ(stored.object("levels").value_or(QVariant()).toByteArray(), QByteArray("kept"));
    EXPECT_FALSE(stored.object("showWelcomeScrene").has_value());
}

// The trailing " v" shows that a version was appended without tying the test to its number. The
// reporter is started before the message is sent, and the file is found by the path the reporter
// gives.
TEST(UsageMessages, ReachTheReporterWithTheVersion)
{
    UsageReporter::start(testenv::root() + "/reporter");
    TallierMessageSink::shared().sent("Easy class 2 done 80%");
    QFile events(UsageReporter::eventsFilePath());
    ASSERT_TRUE(events.open(QIODevice::ReadOnly));
    EXPECT_TRUE(events.readAll().contains("Easy class 2 done 80% v")) << UsageReporter::eventsFilePath().toStdString();
}

}  // namespace
