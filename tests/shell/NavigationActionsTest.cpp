/*
 * Drives the toolbar actions of a loaded main window and compares the shared event log with the
 * exact sequence expected: tap sound first, then state change, then tab. arrange() sets up state,
 * tab and mode and then empties the log, so a test sees just what its action caused. The reset
 * tests answer the confirmation sheet by mouse or keyboard and start a child process to learn what
 * really reached the store. The remaining tests follow the preferences window through opening,
 * closing and blocking the keys of the window beneath.
 */
#include "ToolbarTestSupport.h"

#include "controls/CellButton.h"
#include "kit/TabViewController.h"
#include "shell/MainWindow.h"
#include "shell/PreferencesWindow.h"
#include "state/DataCollection.h"
#include "state/QXData.h"

#include <platform/Bundle.h>

#include <gtest/gtest.h>

#include "TestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include <cstdio>

using namespace wm;

namespace {

// The log entry that comes first for each action tested here, whatever else the action does.
const QString kTap = QStringLiteral("play tap.wav");

// The log without the music player, which the preferences screen wakes when it reads the music volume.
QStringList withoutMusic()
{
    // A copy, so filtering it leaves the shared log intact for later checks.
    QStringList log = eventLog();
    log.removeAll(QStringLiteral("play main.wav"));
    return log;
}

// Prints the stored levels of another process as "Mode: a b c d e" lines.
TESTENV_CHILD(printStoredLevels)
{
    // The child starts with its own empty memory, so what it prints after load() is what the
    // parent stored, not what the parent merely holds in levels.
    DataCollection::instance().load();
    for (auto it = DataCollection::instance().levels.cbegin(); it != DataCollection::instance().levels.cend(); ++it) {
        QStringList values;
        // Whole values print without a decimal point: 90 becomes "90", which lets the tests look
        // for a line such as "Easy: 90 80 0 0 0".
        for (float value : it.value())
            values.append(QString::number(double(value)));
        std::printf("%s: %s\n", qPrintable(it.key()), qPrintable(values.join(' ')));
    }
    return 0;
}

// Adds to the window fixture the helpers for arranging a starting point and for finding, answering
// and disposing of the reset sheet.
class NavigationActions : public ShellWindowTest {
protected:
    // Puts the application in `state` on `tab`, without logging it.
    void arrange(StateApp state, int tab, const QString& levelName)
    {
        QXData::shared().levelName = levelName;
        setState(state);
        QXData::shared().tabViewController->setSelectedTabViewItemIndex(tab);
        // Comes last because the state and tab changes above write entries of their own.
        eventLog().clear();
    }

    // Null when no sheet exists. A closed sheet is still found as long as it is a child of the
    // window, so tests that open several run deleteLater() between them.
    [[nodiscard]] QMessageBox* sheet() const { return window->findChild<QMessageBox*>(); }

    // Runs the pending deferred deletions now. Without a return to the event loop they would
    // otherwise stay queued, and closed sheets and windows would still be alive at the next check.
    static void deleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Matches the visible title exactly and gives null if no button has it. A sheet must be open,
    // since sheet() is dereferenced unchecked.
    QAbstractButton* sheetButton(const QString& title) const
    {
        for (QAbstractButton* button : sheet()->buttons()) {
            if (button->text() == title)
                return button;
        }
        return nullptr;
    }
};

TEST_F(NavigationActions, EachPlaysTapFirstAndChangesTheStateBeforeTheTab)
{
    struct Row {
        const char* action;
        StateApp from;
        int tab;
        QStringList expected;
    };
    // The lists are compared whole, so a missing, extra or swapped entry fails. From the test on
    // tab 1, setMenu must log the tap, then "toolbar menu", then "tab 2". The restart and skip
    // rows expect neither a toolbar nor a tab entry, because those actions stay where they are.
    const std::vector<Row> rows{
        {"setMenu", StateApp::test, 1, {kTap, "toolbar menu", "tab 2", "setMenu page 1"}},
        {"setFirstTest", StateApp::menu, 2, {kTap, "toolbar firstTest", "tab 1", "startTest FirstTest 0"}},
        {"setBackToLevel", StateApp::test, 1, {kTap, "toolbar menuClass", "tab 0", "setMenuLevel Medium"}},
        {"setRestartTest", StateApp::test, 1, {kTap, "restartTest"}},
        {"setRestartTestInFinal", StateApp::final, 1, {kTap, "restartTestInFinal"}},
        {"setSkipQuestion", StateApp::firstTest, 1, {kTap, "skipQuestion"}},
        {"setPreferences", StateApp::menu, 2, {kTap}},
        {"setResetLevel", StateApp::menuClass, 0, {kTap}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        arrange(row.from, row.tab, "Medium");
        // The mode menu shows its welcome page until "MENU" turns it.
        if (auto* menu = QXData::shared().menuViewController)
            menu->tabView()->setCurrentIndex(0);
        // The action is looked up by name at run time, so a renamed or no longer invokable method
        // fails here instead of at compile time.
        ASSERT_TRUE(QMetaObject::invokeMethod(controller.get(), row.action));
        EXPECT_EQ(withoutMusic(), row.expected);
        // The preferences and reset rows leave something open. It is dismissed after the log has
        // been compared, so that the next row starts with a free window.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        if (sheet())
            sheetButton("Cancel")->click();
        deleteLater();
    }
}

TEST_F(NavigationActions, ModeButtonsChooseByTagWithoutAStateChange)
{
    const std::vector<void (WindowController::*)(QObject*)> actions{&WindowController::easyToolbarAction,
                                                                    &WindowController::mediumToolbarAction,
                                                                    &WindowController::hardToolbarAction};
    // Each of the three actions is given the same sender with tag 2 and must choose Medium, which
    // shows that the tag decides and not the action called.
    for (auto action : actions) {
        arrange(StateApp::menuClass, 2, "Hard");
        CellButton sender;
        sender.setTag(2);
        (controller.get()->*action)(&sender);
        EXPECT_EQ(QXData::shared().levelName, "Medium");
        // Starting from tab 2, the choice also moves to tab 0. No toolbar entry appears, since the
        // state was menuClass already.
        EXPECT_EQ(eventLog(), (QStringList{kTap, "tab 0", "setMenuLevel Medium"}));
        EXPECT_FALSE(controller->mediumLevelBtn->image().isNull());
        EXPECT_TRUE(controller->hardLevelBtn->image().isNull());
        EXPECT_EQ(QXData::shared().stateApp(), StateApp::menuClass);

        eventLog().clear();
        // Tag 0 names no mode: Medium from the first call is kept. The menu is refreshed all the
        // same, and "tab 0" is missing from the log because that tab is already selected.
        sender.setTag(0);
        (controller.get()->*action)(&sender);
        EXPECT_EQ(QXData::shared().levelName, "Medium");
        EXPECT_EQ(eventLog(), (QStringList{kTap, "setMenuLevel Medium"}));
    }

    // The layout wires each mode button to its own action.
    arrange(StateApp::menuClass, 0, "Hard");
    QTest::mouseClick(controller->easyLevelBtn, Qt::LeftButton);
    EXPECT_EQ(QXData::shared().levelName, "Easy");
    EXPECT_EQ(eventLog(), (QStringList{kTap, "setMenuLevel Easy"}));
}

TEST_F(NavigationActions, ResetAnsweredOkZerosTheModeAndStoresItAtOnce)
{
    auto& store = DataCollection::instance();
    // The three modes get different values, so a reset that reaches the wrong mode shows up in the
    // comparisons below.
    store.levels["Easy"] = {90, 80, 0, 0, 0};
    store.levels["Medium"] = {100, 75, 80, 60, 0};
    store.levels["Hard"] = {50, 0, 0, 0, 0};
    arrange(StateApp::menuClass, 0, "Medium");

    // Returns while the sheet is still open; the outcome depends on the answer given later in the
    // test.
    controller->setResetLevel();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->text().toUtf8(), QByteArray("Are you sure you want to reset the Medium mode? All your progress "
                                                   "in this mode will be lost and you will start again from "
                                                   "Class 1."));
    EXPECT_EQ(sheet()->windowTitle(), "Reset mode");
    EXPECT_EQ(sheet()->windowModality(), Qt::WindowModal);
    // Cancel is both the default and the escape button, so a hasty Return or Escape cannot wipe
    // the progress.
    EXPECT_EQ(sheet()->defaultButton(), sheetButton("Cancel"));
    EXPECT_EQ(sheet()->escapeButton(), sheetButton("Cancel"));
    EXPECT_EQ(eventLog(), QStringList{kTap});

    // Chosen from the keyboard: Tab to OK, then Space.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet()));
    EXPECT_EQ(sheet()->focusWidget(), sheetButton("Cancel"));
    // The number of Tabs to OK depends on the button order of the platform, so it steps until OK
    // has the focus. The limit of 3 keeps a broken focus chain from looping forever, and the
    // assertion after it reports that case.
    for (int i = 0; i < 3 && sheet()->focusWidget() != sheetButton("OK"); ++i)
        QTest::keyClick(sheet()->focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(sheet()->focusWidget(), sheetButton("OK"));
    // Capture starts before the key, because the answer is handled, and its line printed, while
    // the key click is being delivered.
    testing::internal::CaptureStdout();
    QTest::keyClick(sheet()->focusWidget(), Qt::Key_Space);
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(store.levels["Medium"], (QList<float>{0, 0, 0, 0, 0}));
    EXPECT_EQ(store.levels["Easy"], (QList<float>{90, 80, 0, 0, 0}));
    EXPECT_EQ(store.levels["Hard"], (QList<float>{50, 0, 0, 0, 0}));
    EXPECT_EQ(eventLog(), (QStringList{kTap, "setMenuLevel Medium"}));
    // The same report goes out in two forms: the message carries the application version, the
    // printed line does not.
    EXPECT_EQ(messages(), QStringList{"Restart over again level Medium v" + platform::Bundle::main().shortVersion()});
    EXPECT_EQ(out, "Restart over again level Medium\n");
    EXPECT_EQ(QXData::shared().stateApp(), StateApp::menuClass);

    // This process is still running when the child reads the store, so the reset must have been
    // written straight away and not left for shutdown.
    const auto child = testenv::runChild("printStoredLevels");
    ASSERT_EQ(child.exitCode, 0) << child.err.toStdString();
    EXPECT_TRUE(child.out.contains("Medium: 0 0 0 0 0\n")) << child.out.toStdString();
    EXPECT_TRUE(child.out.contains("Easy: 90 80 0 0 0\n")) << child.out.toStdString();
}

TEST_F(NavigationActions, ResetAnsweredCancelOrEscapeChangesNothing)
{
    auto& store = DataCollection::instance();
    // Set in memory only and never saved by the test. If a refused reset saved anyway, the child
    // at the end would print "Medium: 100".
    store.levels["Medium"] = {100, 75, 80, 60, 0};
    const auto before = store.levels;
    // One pass per way of refusing. The levels must survive all four, so they are compared with a
    // single copy taken before the loop.
    for (const char* answer : {"Cancel", "Escape", "Return", "Tab to OK, Return"}) {
        SCOPED_TRACE(answer);
        arrange(StateApp::menuClass, 0, "Medium");
        controller->setResetLevel();
        ASSERT_NE(sheet(), nullptr);
        const QByteArray way(answer);
        if (way == "Escape") {
            QTest::keyClick(sheet(), Qt::Key_Escape);
        } else if (way == "Return") {
            QTest::keyClick(sheet(), Qt::Key_Return);
        } else if (way.startsWith("Tab")) {
            // Return answers Cancel wherever the focus is.
            sheetButton("OK")->setFocus(Qt::TabFocusReason);
            QTest::keyClick(sheetButton("OK"), Qt::Key_Return);
        } else {
            sheetButton("Cancel")->click();
        }
        deleteLater();
        EXPECT_EQ(store.levels, before);
        EXPECT_EQ(eventLog(), QStringList{kTap});
        EXPECT_TRUE(messages().isEmpty());
    }
    const auto child = testenv::runChild("printStoredLevels");
    EXPECT_FALSE(child.out.contains("Medium: 100")) << "nothing was stored";
}

TEST_F(NavigationActions, ResetOfANameWithoutResultsChangesReportsAndStoresNothing)
{
    auto& store = DataCollection::instance();
    const auto before = store.levels;
    // Neither an empty name nor the placement test has an entry in the levels, so even OK has
    // nothing to reset.
    for (const QString& name : {QString(), QStringLiteral("FirstTest")}) {
        arrange(StateApp::menuClass, 0, name);
        controller->setResetLevel();
        testing::internal::CaptureStdout();
        sheetButton("OK")->click();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        deleteLater();
        // Comparing the whole map also catches an entry added for the name, which a lookup through
        // operator[] would create.
        EXPECT_EQ(store.levels, before);
        // The refresh entry "setMenuLevel" that follows a real reset must be absent too.
        EXPECT_EQ(eventLog(), QStringList{kTap});
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(NavigationActions, EachPreferencesOpeningIsANewModalWindowFreedOnClose)
{
    // The call returns with the window open, so the test can inspect it as the active modal
    // widget.
    controller->setPreferences();
    auto* first = qobject_cast<PreferencesWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    EXPECT_EQ(first->windowTitle(), "Preferences");
    EXPECT_EQ(first->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(first->windowHandle()->transientParent(), window->windowHandle());
    // The storyboard notes each content controller it makes in a guarded pointer, which turns null
    // when the object is destroyed. That is how the test sees both the creation and the freeing.
    ASSERT_EQ(storyboard.preferences.size(), 1);
    EXPECT_EQ(first->contentViewController(), storyboard.preferences[0]);
    EXPECT_TRUE(storyboard.preferences[0]->isVisible());
    // Opening the preferences is not a change of application state.
    EXPECT_EQ(QXData::shared().stateApp(), StateApp::firstScene);

    QTest::keyClick(first, Qt::Key_Escape);
    deleteLater();
    EXPECT_TRUE(storyboard.preferences[0].isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A second opening has to make a new content controller, giving two entries, and not revive
    // the one freed above.
    controller->setPreferences();
    auto* second = qobject_cast<PreferencesWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(storyboard.preferences.size(), 2);
    EXPECT_FALSE(storyboard.preferences[1].isNull());
    second->close();
    deleteLater();
    EXPECT_TRUE(storyboard.preferences[1].isNull());
    EXPECT_EQ(withoutMusic(), (QStringList{kTap, kTap}));
}

TEST(NavigationActionsUnloaded, PreferencesWithoutAContentControllerPlayTapAndShowNothing)
{
    // This test does without the fixture, so it installs the fakes itself. windowDidLoad() is not
    // called, which leaves the controller without content.
    LoggingAudioBackend::install();
    FakeServices::install();
    ToolbarStoryboard storyboard;
    WindowController controller(nullptr, storyboard);
    controller.setPreferences();
    EXPECT_EQ(eventLog(), QStringList{kTap});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(storyboard.preferences.isEmpty());
}

}  // namespace

TEST_F(NavigationActions, KeysPressedOnTheMainWindowUnderThePreferencesReachNothingBeneath)
{
    arrange(StateApp::test, 1, QStringLiteral("Easy"));
    QLineEdit* typed = testScreen()->typedAnswer;
    // With answers open, a key that slipped through could be typed or submitted, so the quiet log
    // below is down to the modal window and not to a closed question.
    testScreen()->answersOpen = true;
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    typed->setFocus(Qt::OtherFocusReason);

    controller->setPreferences();
    auto* preferences = window->findChild<PreferencesWindow*>();
    ASSERT_NE(preferences, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(preferences));
    // Keys that the window system hands to the main window itself, as a window without a window manager
    // may still get them.
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return, Qt::Key_1}) {
        // Sent to the QWindow, the key takes the path of real input, where modality is applied;
        // sent to the widget it would be delivered directly and prove nothing. The Ctrl variant
        // covers shortcuts.
        QTest::keyClick(window->windowHandle(), key);
        QTest::keyClick(window->windowHandle(), key, Qt::ControlModifier);
    }
    EXPECT_EQ(typed->text(), QString());
    // Tab was among the keys, so an unchanged focus shows that it was blocked as well.
    EXPECT_EQ(window->focusWidget(), typed);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(' ').toStdString();
    EXPECT_FALSE(eventLog().join(' ').contains(QStringLiteral("checkAnswer"))) << eventLog().join(' ').toStdString();

    // Escape closes the preferences, and the main window's keys reach the field again.
    QTest::keyClick(preferences->windowHandle(), Qt::Key_Escape);
    deleteLater();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The counter-check: the same key by the same path arrives once nothing is modal, so the empty
    // field above was not caused by a way of sending that never works.
    QTest::keyClick(window->windowHandle(), Qt::Key_A);
    EXPECT_EQ(typed->text(), QStringLiteral("a"));
}
