/*
 * Checks that music paused by the window controller or the delegate comes back exactly when it had
 * been playing. One table of steps runs twice, with a lambda translating the abstract pauses and
 * resumptions into the notifications or calls that the owner under test reacts to. After the last
 * step, the audible state is compared through MusicSystem and the owner's flag through its
 * flActive(). Two further tests cover a minimise of an unrelated window and the value
 * MusicPauseRule reads when nothing is stored.
 */
#include "ShellTestSupport.h"

#include "audio/MusicSystem.h"
#include "shell/AppDelegate.h"
#include "shell/MainWindow.h"
#include "shell/MusicPauseRule.h"
#include "shell/WindowController.h"

#include <platform/UserDefaults.h>
#include <platform/WindowNotifications.h>

#include <gtest/gtest.h>

#include <QTest>

using namespace wm;

namespace {

// The steps are run in order; playing and flActive are what must hold after the last one, not
// after each.
struct Row {
    const char* name;
    QStringList steps;
    bool playing;
    bool flActive;
};

// The window controller and the delegate each pause and resume the music by one rule, on flags of their
// own. Besides "play", "silence" (the music loaded but paused) and "splash", a row's steps are the
// owner's two pauses "pause A", "pause B" and two resumptions "resume A", "resume B".
const std::vector<Row> kRows = {
    {"pause while playing pauses", {"play", "pause A"}, false, false},
    {"pause while playing, then resume, plays", {"play", "pause A", "resume A"}, true, true},
    {"silent stays silent", {"silence", "pause A", "resume A"}, false, true},
    {"two pauses keep the first record", {"play", "pause B", "pause A", "resume A"}, true, true},
    {"the other pause first, the same", {"play", "pause A", "pause B", "resume B"}, true, true},
    {"nothing recorded yet: the stored default resumes", {"silence", "resume A"}, true, true},
    {"a splash blocks both resumptions", {"play", "pause A", "splash", "resume B", "resume A"}, false, false},
};

class MusicRule : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The logging backend and the fake services go in before a row builds its controller, so
        // neither the load nor the first Play() runs without them.
        LoggingAudioBackend::install();
        services = &FakeServices::install();
    }

    // Runs every row on a fresh window controller and delegate; `step` runs the owner's own steps.
    void runRows(const std::function<void(WindowController&, AppDelegate&, const QString&)>& step,
                 const std::function<bool(WindowController&, AppDelegate&)>& flActive)
    {
        // The services object is shared by the whole table, while the delegate, storyboard and
        // controller are rebuilt, so no recorded pause can leak from one row to the next.
        for (const Row& row : kRows) {
            SCOPED_TRACE(row.name);
            AppDelegate delegate;
            delegate.trayIconShown = true;  // a close hides the window
            RecordingStoryboard storyboard;
            // The controller holds on to the delegate and storyboard declared above it; locals are
            // destroyed in reverse order, so it goes first.
            WindowController controller(&delegate, storyboard);
            controller.windowDidLoad();
            controller.showWindow();
            // A splash step leaves this flag on in the shared services. Without the reset, a row
            // placed after the splash row would start with its resumptions blocked.
            services->splashOnScreen = false;
            for (const QString& name : row.steps) {
                if (name == "play") {
                    MusicSystem::Play();
                } else if (name == "silence") {
                    MusicSystem::Play();
                    MusicSystem::Pause();
                } else if (name == "splash") {
                    services->splashOnScreen = true;
                } else {
                    // The lambdas compare the name exactly and ignore one they do not know, so a
                    // new step needs a branch in both of them.
                    step(controller, delegate, name);
                }
            }
            // For "play", "pause B", "pause A", "resume A" the second pause finds the music
            // already stopped. Had it overwritten the first record with "not playing", the
            // resumption would stay silent and this would fail.
            EXPECT_EQ(MusicSystem::inPlay(), row.playing);
            EXPECT_EQ(flActive(controller, delegate), row.flActive);
        }
    }

    FakeServices* services = nullptr;
};

TEST_F(MusicRule, WindowControllerFollowsWindowAndApplicationNotifications)
{
    using namespace platform;
    // Pair A is about the controller's own window and names it as the sender; pair B is about the
    // application and has no sender. Mixing them in a row shows that both pairs share one record.
    runRows(
        [](WindowController& controller, AppDelegate&, const QString& step) {
            QObject* window = controller.window();
            if (step == "pause A")
                postWindowNotification(NSWindowDidMiniaturizeNotification, window);
            else if (step == "pause B")
                postWindowNotification(NSApplicationDidResignActiveNotification, nullptr);
            else if (step == "resume A")
                postWindowNotification(NSWindowDidDeminiaturizeNotification, window);
            else if (step == "resume B")
                postWindowNotification(NSApplicationDidBecomeActiveNotification, nullptr);
        },
        [](WindowController& controller, AppDelegate&) { return controller.flActive(); });
}

TEST_F(MusicRule, DelegateFollowsCloseAndReopen)
{
    // Pair A goes through a real close of the window, which pauses because runRows sets
    // trayIconShown, and through the reopen handler. Pair B calls the delegate's two methods
    // directly, so the rows also show that both routes use the same flags.
    runRows(
        [](WindowController& controller, AppDelegate& delegate, const QString& step) {
            if (step == "pause A")
                controller.window()->close();
            else if (step == "pause B")
                delegate.musicOff();
            else if (step == "resume A")
                delegate.applicationShouldHandleReopen(false);
            else if (step == "resume B")
                delegate.musicOn();
        },
        [](WindowController&, AppDelegate& delegate) { return delegate.flActive(); });
}

TEST_F(MusicRule, AnotherWindowsMinimiseCountsForTheWindowController)
{
    // Nothing is posted by hand in this test: the pause and the resumption must follow from the
    // real state changes of a plain QWidget.
    platform::installWindowNotifications();
    AppDelegate delegate;
    RecordingStoryboard storyboard;
    WindowController controller(&delegate, storyboard);
    controller.windowDidLoad();
    MusicSystem::Play();
    QWidget other;
    other.show();
    // The widget has to be on screen before it is minimised, otherwise there may be no state
    // change to report.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.showMinimized();
    // The controller's own window is never shown or minimised here, so this pause can come only
    // from the other window.
    EXPECT_FALSE(MusicSystem::inPlay());
    EXPECT_FALSE(controller.flActive());
    other.showNormal();
    EXPECT_TRUE(MusicSystem::inPlay());
    EXPECT_TRUE(controller.flActive());
}

TEST_F(MusicRule, NothingStoredMeansTheMusicPlayedAndAStoredFalseDoesNot)
{
    // The order matters: true stands for the pass with nothing stored, and the false pass writes a
    // value that would still be there for a pass after it.
    for (bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        if (!stored)
            platform::UserDefaults::SetBool(false, "E_music_state");
        // Built after the store is written, so a rule that reads the default in its constructor
        // sees it as well.
        MusicPauseRule rule;
        EXPECT_EQ(rule.musicState(), stored);
    }
}

}  // namespace
