/*
 * Drives the Test menu end to end: which items are valid in which app state, what their Ctrl keys
 * run and report, and how the keyboard focus moves around the window. Each window test puts the
 * shared state and a scripted test screen into a known situation, then sends keys to the widget
 * that has the focus. Results are read back from two records: the event log, which every
 * arrangement empties, and the reported messages, which pile up for the length of a test. Validity
 * is checked both by asking the controller directly and by watching what a key does. The last test
 * calls the validation and message functions without any window.
 */
#include "ToolbarTestSupport.h"

#include "kit/TabViewController.h"
#include "shell/MainWindow.h"
#include "shell/TestMenu.h"
#include "state/QXData.h"

#include <platform/Bundle.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <algorithm>

using namespace wm;

namespace {

// Log entry expected first for skip, back and restart. The answer keys and next are expected to
// log their action without it.
const QString kTap = QStringLiteral("play tap.wav");

// Kept in menu order: the first test compares item i with title i, and the validation test uses
// this list to put its expected titles in order.
const QStringList kTitles{"Choose answer 1", "Choose answer 2", "Choose answer 3", "Choose answer 4",
                          "Next class",      "Skip question",   "Back to menu",    "Restart test"};

// Reads the version from the bundle at run time, so the expected messages stay right when the
// version number changes.
QString versioned(const QString& message)
{
    return message + " v" + platform::Bundle::main().shortVersion();
}

// Fixture for the tests that need a real, active window. It adds helpers to set a situation, press
// a key and list the valid items.
class TestMenuWindow : public ShellWindowTest {
protected:
    // The base set-up runs first because `window` is used straight after it. Shortcuts only fire
    // in an active window, so a window that never becomes active fails here and the test body is
    // not run.
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // The scripted test screen in `state` with the typed-answer field holding the focus.
    void arrange(StateApp state, bool answersOpen, float percent = 0, qint64 classNumber = 1)
    {
        // This level name comes back in the log when the back key runs, as "setMenuLevel Medium".
        QXData::shared().levelName = "Medium";
        setState(state);
        QXData::shared().tabViewController->setSelectedTabViewItemIndex(1);
        ScriptedTestScreen* screen = testScreen();
        screen->answersOpen = answersOpen;
        screen->percent = percent;
        screen->classNumber = classNumber;
        screen->typedAnswer->clear();
        screen->typedAnswer->setFocus();
        // Cleared last, so that nothing logged while arranging counts as a result of the key under
        // test. The messages are not cleared here, and the splash flag is left as it was, so tests
        // that care about it set it themselves.
        eventLog().clear();
    }

    // Sends the key to the focused widget, as a real keyboard would, so a field that swallowed the
    // shortcut would make the test fail. The window is the target only when nothing has the focus.
    void press(const QKeySequence& key)
    {
        // Only the first combination of the sequence is sent; a multi-step shortcut would need
        // more.
        const QKeyCombination combination = key[0];
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, combination.key(),
                        combination.keyboardModifiers());
    }

    // Asks the controller about every item instead of reading isEnabled(), so the menu need not be
    // open and the flags left from its last showing play no part.
    [[nodiscard]] QStringList enabledTitles() const
    {
        QStringList titles;
        for (QAction* action : testMenu()->actions()) {
            if (controller->validateMenuItem(action))
                titles.append(action->text());
        }
        return titles;
    }
};

TEST_F(TestMenuWindow, TheMenuStandsBetweenWordmereAndWindowWithItsItemsAndKeys)
{
    QStringList menus;
    for (QAction* action : window->menuBar()->actions())
        menus.append(action->text());
    EXPECT_EQ(menus, (QStringList{"Wordmere", "Test", "Window"}));
    const QStringList keys{"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+N", "Ctrl+S", "Ctrl+B", "Ctrl+R"};
    const QStringList operations{"shortcutChooseQuestion1", "shortcutChooseQuestion2", "shortcutChooseQuestion3",
                                 "shortcutChooseQuestion4", "shortcutNextBtnAction",   "shortcutSkipAction",
                                 "shortcutBackBtnAction",   "shortcutRestartAction"};
    const QList<QAction*> items = testMenu()->actions();
    // Must stop the test on a mismatch, since the loop below indexes the items up to 7.
    ASSERT_EQ(items.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(items[i]->text(), kTitles[i]);
        EXPECT_EQ(items[i]->shortcut(), QKeySequence(keys[i]));
        EXPECT_EQ(items[i]->objectName(), operations[i]);
    }
}

TEST_F(TestMenuWindow, ValidationByStateSplashAndResults)
{
    struct Row {
        const char* name;
        StateApp state;
        bool splash;
        float percent;
        qint64 classNumber;
        QStringList enabled;
    };
    const QStringList answers{"Choose answer 1", "Choose answer 2", "Choose answer 3", "Choose answer 4"};
    // The results rows pin the edges of "Next class": 75.0 percent enables it and 74.9 does not,
    // class 5 has no next class even at 100, and the placement test, class 0, can go on at 80. A
    // splash disables everything in whichever state it covers.
    const std::vector<Row> rows{
        {"splash during a test", StateApp::test, true, 0, 1, {}},
        {"splash on the results", StateApp::final, true, 100, 1, {}},
        {"splash in the placement test", StateApp::firstTest, true, 0, 0, {}},
        {"class test", StateApp::test, false, 0, 1,
         answers + QStringList{"Skip question", "Back to menu", "Restart test"}},
        {"placement test", StateApp::firstTest, false, 0, 0, answers + QStringList{"Skip question", "Restart test"}},
        {"class 2 at 75.0", StateApp::final, false, 75.0f, 2, {"Next class", "Restart test"}},
        {"class 2 at 74.9", StateApp::final, false, 74.9f, 2, {"Restart test"}},
        {"class 5 at 100", StateApp::final, false, 100, 5, {"Restart test"}},
        {"placement results at 80", StateApp::final, false, 80, 0, {"Next class", "Restart test"}},
        {"welcome", StateApp::firstScene, false, 100, 1, {}},
        {"mode menu", StateApp::menu, false, 100, 1, {}},
        {"class menu", StateApp::menuClass, false, 100, 1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set for each row because arrange() does not touch it.
        services->splashOnScreen = row.splash;
        arrange(row.state, true, row.percent, row.classNumber);
        QStringList expected;
        // Rebuilds the row's list in menu order, so a row may name its titles in any order. They
        // must be spelled as in kTitles, as a title not found there would drop out of the
        // expectation.
        for (const QString& title : kTitles) {
            if (row.enabled.contains(title))
                expected.append(title);
        }
        EXPECT_EQ(enabledTitles(), expected);
    }

    services->splashOnScreen = false;
    arrange(StateApp::test, true);
    // Items are recognised by their text: an unknown title is refused, an ampersand marking the
    // mnemonic is ignored, and a difference in case counts as a different title.
    QAction unknown("Quit Wordmere");
    EXPECT_FALSE(controller->validateMenuItem(&unknown));
    QAction mnemonic("&Skip question");
    EXPECT_TRUE(controller->validateMenuItem(&mnemonic));
    QAction otherCase("skip question");
    EXPECT_FALSE(controller->validateMenuItem(&otherCase));
}

TEST_F(TestMenuWindow, FlagsFollowTheMenuWhileItShowsAndOpenAgainWhenItCloses)
{
    arrange(StateApp::firstTest, true);
    QMenu* menu = testMenu();
    menu->popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // The placement test has neither a next class nor a way back to the menu, so just these two
    // items are greyed while the menu shows.
    for (QAction* action : menu->actions())
        EXPECT_EQ(action->isEnabled(), action->text() != "Next class" && action->text() != "Back to menu")
            << action->text().toStdString();
    menu->close();
    // Qt does not fire the shortcut of a disabled action. Flags left off after closing would
    // silence a key even once its item had become valid again.
    for (QAction* action : menu->actions())
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
}

TEST_F(TestMenuWindow, KeysRunTheirActionAndReportWhileTheFieldHasTheFocus)
{
    struct Row {
        const char* name;
        QKeySequence key;
        StateApp state;
        float percent;
        QStringList log;
        QString message;
    };
    // Restart has three rows because its action depends on the state: restartTest during a test or
    // the placement test, restartTestInFinal on the results.
    const std::vector<Row> rows{
        {"answer 1", QKeySequence("Ctrl+1"), StateApp::test, 0, {"checkAnswer answer1"}, "Choose answer 1"},
        {"answer 2", QKeySequence("Ctrl+2"), StateApp::firstTest, 0, {"checkAnswer answer2"}, "Choose answer 2"},
        {"answer 3", QKeySequence("Ctrl+3"), StateApp::test, 0, {"checkAnswer answer3"}, "Choose answer 3"},
        {"answer 4", QKeySequence("Ctrl+4"), StateApp::test, 0, {"checkAnswer answer4"}, "Choose answer 4"},
        {"next", QKeySequence("Ctrl+N"), StateApp::final, 80, {"nextTestAction nextBtn"}, "Next class"},
        {"skip", QKeySequence("Ctrl+S"), StateApp::test, 0, {kTap, "skipQuestion"}, "Skip question"},
        {"back",
         QKeySequence("Ctrl+B"),
         StateApp::test,
         0,
         {kTap, "toolbar menuClass", "tab 0", "setMenuLevel Medium"},
         "Back to menu"},
        {"restart in a test", QKeySequence("Ctrl+R"), StateApp::test, 0, {kTap, "restartTest"}, "Restart test"},
        {"restart in the placement test",
         QKeySequence("Ctrl+R"),
         StateApp::firstTest,
         0,
         {kTap, "restartTest"},
         "Restart test"},
        {"restart on the results",
         QKeySequence("Ctrl+R"),
         StateApp::final,
         50,
         {kTap, "restartTestInFinal"},
         "Restart test"},
    };
    // Grows by one message per row and is compared with the whole record each time, so a message
    // sent twice fails as surely as a missing one.
    QStringList expectedMessages;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Class 2 keeps the next row valid: with 80 percent it is above the pass mark and below
        // class 5.
        arrange(row.state, true, row.percent, 2);
        press(row.key);
        EXPECT_EQ(eventLog(), row.log);
        EXPECT_TRUE(testScreen()->typedAnswer->text().isEmpty());
        expectedMessages.append(versioned(hotkeyMessage(row.message)));
        EXPECT_EQ(messages(), expectedMessages);
    }
    // Looks at the raw bytes: the first letter of the message is a two-byte UTF-8 character, not
    // the ASCII "C" it resembles.
    for (const QString& message : messages()) {
        EXPECT_TRUE(message.toUtf8().startsWith("\xD0\xA1")) << message.toStdString();
        EXPECT_TRUE(message.endsWith(" v" + platform::Bundle::main().shortVersion()));
    }

    // Bare digits belong to the field.
    arrange(StateApp::test, true);
    QTest::keyClick(testScreen()->typedAnswer, Qt::Key_3);
    EXPECT_EQ(testScreen()->typedAnswer->text(), "3");
    EXPECT_TRUE(eventLog().isEmpty());
}

TEST_F(TestMenuWindow, AKeyWhoseItemIsInvalidDoesNothingAndSendsNothing)
{
    struct Row {
        const char* name;
        QKeySequence key;
        StateApp state;
        bool answersOpen;
        float percent;
    };
    // Each key is tried where its item is invalid. "next during a test" has 100 percent, so only
    // the state can hold it back, and "next below the pass mark" has the right state but 74.9.
    const std::vector<Row> rows{
        {"answer on the mode menu", QKeySequence("Ctrl+1"), StateApp::menu, true, 0},
        {"answer while the answers are closed", QKeySequence("Ctrl+3"), StateApp::test, false, 0},
        {"next during a test", QKeySequence("Ctrl+N"), StateApp::test, true, 100},
        {"next below the pass mark", QKeySequence("Ctrl+N"), StateApp::final, true, 74.9f},
        {"skip on the results", QKeySequence("Ctrl+S"), StateApp::final, true, 100},
        {"back in the placement test", QKeySequence("Ctrl+B"), StateApp::firstTest, true, 0},
        {"restart on the class menu", QKeySequence("Ctrl+R"), StateApp::menuClass, true, 0},
        {"restart on the welcome scene", QKeySequence("Ctrl+R"), StateApp::firstScene, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        arrange(row.state, row.answersOpen, row.percent, 2);
        press(row.key);
        EXPECT_TRUE(eventLog().isEmpty()) << eventLog().join(", ").toStdString();
    }
    // The same results with class 2 would allow a restart, so the splash alone blocks this key.
    services->splashOnScreen = true;
    arrange(StateApp::final, true, 100, 2);
    press(QKeySequence("Ctrl+R"));
    EXPECT_TRUE(eventLog().isEmpty());
    // One check at the end covers all the rows, because messages are never cleared between them.
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(TestMenuWindow, AKeyWorksWhenValidThoughItsMenuLastShowedItDisabled)
{
    arrange(StateApp::menu, true);
    QMenu* menu = testMenu();
    menu->popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Confirms that the flag really was off while the menu showed; otherwise the key press below
    // would prove nothing.
    EXPECT_FALSE(item("shortcutSkipAction")->isEnabled());
    menu->close();
    // The popup may have taken the activation, and the shortcut needs the window active again.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    arrange(StateApp::test, true);
    press(QKeySequence("Ctrl+S"));
    EXPECT_EQ(eventLog(), (QStringList{kTap, "skipQuestion"}));
    // Spelled out in full instead of calling hotkeyMessage(), so that the wording itself is
    // checked. The hex escape ends at "l", which is not a hex digit.
    EXPECT_EQ(messages(), QStringList{versioned(QString::fromUtf8("\xD0\xA1licked hotkey 'Skip question'"))});
}

TEST_F(TestMenuWindow, NothingFiresUnderASheetOrThePreferencesWindow)
{
    // A state in which both keys tried below would work if nothing stood over the window.
    arrange(StateApp::test, true);
    controller->setResetLevel();
    auto* sheet = window->findChild<QMessageBox*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    // Drops whatever opening the sheet logged, leaving only the effect of the keys.
    eventLog().clear();
    QTest::keyClick(sheet, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(sheet, Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(eventLog().isEmpty()) << eventLog().join(", ").toStdString();
    // Closes the sheet so that the main window can become active for the second half.
    QTest::keyClick(sheet, Qt::Key_Escape);

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    arrange(StateApp::test, true);
    controller->setPreferences();
    QWidget* preferences = QApplication::activeModalWidget();
    ASSERT_NE(preferences, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(preferences));
    eventLog().clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::ControlModifier);
    // Filters for the two actions instead of expecting an empty log, so other entries made under
    // the preferences window do not fail the test.
    EXPECT_TRUE(eventLog().filter("skipQuestion").isEmpty()) << eventLog().join(", ").toStdString();
    EXPECT_TRUE(eventLog().filter("checkAnswer").isEmpty()) << eventLog().join(", ").toStdString();
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(TestMenuWindow, AChoiceKeyOnATypedOrSentenceQuestionDoesNothingAndSendsNothing)
{
    arrange(StateApp::test, true);
    // The answers stay open, so the kind of question is the only thing that makes the four keys
    // invalid.
    testScreen()->choiceQuestion = false;
    for (const char* key : {"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4"}) {
        SCOPED_TRACE(key);
        press(QKeySequence(QLatin1String(key)));
        EXPECT_TRUE(testScreen()->answersOpen);
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(", ").toStdString();

    // The same key on a choice answers it and is reported once.
    testScreen()->choiceQuestion = true;
    // Answering closes the answers, which is how the scripted screen shows that the key got
    // through. The single message also proves that the four presses above sent none.
    press(QKeySequence("Ctrl+2"));
    EXPECT_FALSE(testScreen()->answersOpen);
    EXPECT_EQ(messages(), QStringList{versioned(QString::fromUtf8("\xD0\xA1licked hotkey 'Choose answer 2'"))});
}

// The window's Tab chain in each state: the screen's controls, then the toolbar's, and round again.
TEST_F(TestMenuWindow, TabGoesRoundTheScreenThenTheToolbarAndShiftTabBack)
{
    // The scripted screen's controls in its tab order (the order they were made in).
    const QStringList screen{"typedAnswer", "nextBtn", "answer1", "answer2", "answer3", "answer4"};
    struct Row {
        StateApp state;
        int tab;
        QStringList chain;
    };
    const std::vector<Row> rows{
        {StateApp::test, 1, screen + QStringList{"btn1", "btn2", "btn3", "btn4"}},
        {StateApp::firstTest, 1, screen + QStringList{"btn1", "btn2", "btn3"}},
        {StateApp::final, 1, screen + QStringList{"btn1", "btn2", "btn3"}},
        {StateApp::menuClass, 0, {"btn1", "btn2", "btn3", "easyLevelBtn", "mediumLevelBtn", "hardLevelBtn"}},
        {StateApp::menu, 2, {"btn1", "btn2"}},
    };
    // Compares object names instead of pointers, so a failure prints a readable chain.
    const auto names = [](const QList<QWidget*>& widgets) {
        QStringList result;
        for (const QWidget* widget : widgets)
            result << widget->objectName();
        return result;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.state));
        QXData::shared().levelName = "Medium";
        setState(row.state);
        QXData::shared().tabViewController->setSelectedTabViewItemIndex(row.tab);
        const QList<QWidget*> chain = window->tabChain();
        EXPECT_EQ(names(chain), row.chain);
        // Guards the first() calls below, which need at least one widget.
        ASSERT_FALSE(chain.isEmpty());

        chain.first()->setFocus();
        QStringList forwards{QApplication::focusWidget()->objectName()};
        // As many presses as there are widgets bring the focus back to the start, so the record is
        // one longer than the chain: btn1, btn2 gives btn1, btn2, btn1.
        for (qsizetype i = 0; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forwards << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(forwards, row.chain + QStringList{row.chain.first()});

        // Starts on the first widget, where the forward round ended. Going back over a, b, c
        // should then record a, c, b, a, which is the forward record reversed.
        QStringList backwards{QApplication::focusWidget()->objectName()};
        for (qsizetype i = 0; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backwards << QApplication::focusWidget()->objectName();
        }
        QStringList reversed = row.chain + QStringList{row.chain.first()};
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(backwards, reversed);
    }
}

TEST_F(TestMenuWindow, EveryToolbarButtonDrawsItsFocus)
{
    for (const StateApp state : {StateApp::menuClass, StateApp::test}) {
        QXData::shared().levelName = "Medium";
        setState(state);
        for (QWidget* button : window->tabChain()) {
            // The chain also holds the screen's own controls; only those inside the title bar are
            // of interest here.
            if (!window->titlebarView()->isAncestorOf(button))
                continue;
            SCOPED_TRACE(button->objectName().toStdString());
            // Moves the focus off the button first, so that the picture taken next shows it
            // unfocused.
            testScreen()->typedAnswer->setFocus();
            const QImage without = button->grab().toImage();
            button->setFocus(Qt::TabFocusReason);
            // Without this, a button that refused the focus would be reported as one that does not
            // draw it.
            ASSERT_TRUE(button->hasFocus());
            EXPECT_NE(button->grab().toImage(), without);
        }
    }
}

TEST_F(TestMenuWindow, EscapeOnAnOpenMenuGivesTheKeyboardBackToTheScreen)
{
    arrange(StateApp::test, true);
    QMenuBar* bar = window->menuBar();
    QAction* title = nullptr;
    // Finds the title by the menu it opens, so the test does not depend on its text or position.
    for (QAction* action : bar->actions())
        if (action->menu() == testMenu())
            title = action;
    ASSERT_NE(title, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(testMenu()));
    QTest::keyClick(testMenu(), Qt::Key_Escape);
    // Hiding the menu and returning the focus are separate steps, so each gets its own wait.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !testMenu()->isVisible(); }));
    // The bar lets go on the next turn.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == testScreen()->typedAnswer; }, 1000))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    // Typing proves that keys really arrive in the field, beyond the focus pointer being right.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cat"));
    EXPECT_EQ(testScreen()->typedAnswer->text(), "cat");
}

// Needs no fixture, as both functions work from their arguments alone. Class 4 at exactly 75
// percent may go on; changing only the class to 5 turns the item off.
TEST(TestMenuRules, ValidationIsPureAndIgnoresAmpersands)
{
    TestMenuContext results{false, StateApp::final, 75.0f, 4};
    EXPECT_TRUE(testMenuItemEnabled("Next class", results));
    EXPECT_TRUE(testMenuItemEnabled("&Next class", results));
    results.numberClass = 5;
    EXPECT_FALSE(testMenuItemEnabled("Next class", results));
    EXPECT_EQ(hotkeyMessage("Next class").toUtf8(), QByteArray("\xD0\xA1licked hotkey 'Next class'"));
}

}  // namespace
