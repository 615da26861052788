/*
 * Checks that the toolbar depends on the state entered and the current levelName, not on what was
 * shown before. A table gives the expected buttons per state; enter() puts the shared QXData into
 * one of its rows, and expectRow() compares the controller's buttons with that row and clicks the
 * visible ones. The clicks end in a controller that logs instead of acting, so the state stays put
 * while a row is checked. The later tests cover widths, highlight pictures, disabled buttons and
 * keyboard focus.
 */
#include "ToolbarTestSupport.h"

#include "controls/AttributedString.h"
#include "controls/CellButton.h"
#include "controls/toolbarButton.h"
#include "kit/TabViewController.h"
#include "shell/MainWindow.h"
#include "shell/ToolbarRows.h"
#include "state/QXData.h"
#include "testscreen/Pictures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

using namespace wm;

namespace {

// The two rows for StateApp::final differ only in levelName, so a row is the pair of state and
// levelName; name serves only the failure traces.
struct StateRow {
    const char* name;
    StateApp state;
    QString levelName;
    // Per btn1 to btn4: picture, text and action; an empty picture means hidden.
    std::array<ToolbarCommand, 4> buttons;
};

// Keeps the button's index although the rest is empty, because expectRow() uses it to find the
// button that must be hidden.
ToolbarCommand hidden(int button)
{
    return {button, {}, {}, {}};
}

// The order is part of the contract: tests below pick rows by index, 0 for firstScene, 3 for
// menuClass and 4 for test. Add new rows at the end.
const std::vector<StateRow>& stateRows()
{
    static const std::vector<StateRow> rows{
        {"firstScene",
         StateApp::firstScene,
         "",
         {{{0, "preferences", "", "setPreferences"}, hidden(1), hidden(2), hidden(3)}}},
        {"firstTest",
         StateApp::firstTest,
         "FirstTest",
         {{{0, "menu", "MENU", "setMenu"},
           {1, "restart", "RESTART", "setRestartTest"},
           {2, "skip", "SKIP", "setSkipQuestion"},
           hidden(3)}}},
        {"menu",
         StateApp::menu,
         "",
         {{{0, "preferences", "", "setPreferences"}, {1, "firstTest", "TEST", "setFirstTest"}, hidden(2), hidden(3)}}},
        {"menuClass",
         StateApp::menuClass,
         "Easy",
         {{{0, "preferences", "", "setPreferences"},
           {1, "menu", "MENU", "setMenu"},
           {2, "reset", "RESET", "setResetLevel"},
           hidden(3)}}},
        {"test",
         StateApp::test,
         "Medium",
         {{{0, "menu", "MENU", "setMenu"},
           {1, "restart", "RESTART", "setRestartTest"},
           {2, "skip", "SKIP", "setSkipQuestion"},
           {3, "back", "Medium", "setBackToLevel"}}}},
        {"final after a class test",
         StateApp::final,
         "Hard",
         {{{0, "menu", "MENU", "setMenu"},
           {1, "restart", "RESTART", "setRestartTestInFinal"},
           {2, "back", "Hard", "setBackToLevel"},
           hidden(3)}}},
        {"final after the placement test",
         StateApp::final,
         "FirstTest",
         {{{0, "menu", "MENU", "setMenu"}, {1, "restart", "RESTART", "setRestartTestInFinal"}, hidden(2), hidden(3)}}},
    };
    return rows;
}

// QPixmap has no comparison of its own, so the contents are compared as images.
bool samePicture(const QPixmap& a, const QPixmap& b)
{
    return a.toImage() == b.toImage();
}

// A window controller whose toolbar actions only say that they ran.
class SlotLoggingController : public WindowController {
public:
    using WindowController::WindowController;

    // Each logged word after "slot " must equal the action name in stateRows(), since expectRow()
    // builds the expected entry from that name.
    void setMenu() override { logEvent("slot setMenu"); }
    void setPreferences() override { logEvent("slot setPreferences"); }
    void setFirstTest() override { logEvent("slot setFirstTest"); }
    void setResetLevel() override { logEvent("slot setResetLevel"); }
    void setRestartTest() override { logEvent("slot setRestartTest"); }
    void setRestartTestInFinal() override { logEvent("slot setRestartTestInFinal"); }
    void setSkipQuestion() override { logEvent("slot setSkipQuestion"); }
    void setBackToLevel() override { logEvent("slot setBackToLevel"); }
};

class ToolbarRebuild : public ShellWindowTest {
protected:
    std::unique_ptr<WindowController> makeController(ToolbarStoryboard& board) override
    {
        return std::make_unique<SlotLoggingController>(nullptr, board);
    }

    // The name goes in before the state, so that whatever the state change sets off already finds
    // the row's levelName.
    void enter(const StateRow& row)
    {
        QXData::shared().levelName = row.levelName;
        setState(row.state);
    }

    // The order easy, medium, hard is relied on by the tests that pair these buttons with titles
    // and pictures by index.
    [[nodiscard]] std::array<CellButton*, 3> modeButtons() const
    {
        return {controller->easyLevelBtn.data(), controller->mediumLevelBtn.data(), controller->hardLevelBtn.data()};
    }

    // A failed ASSERT here ends only this function, not the calling test, which goes on with its
    // next row.
    void expectRow(const StateRow& row)
    {
        for (const ToolbarCommand& expected : row.buttons) {
            // value() gives a null pointer for an index that is not there, so a missing button
            // fails the next check instead of crashing.
            toolbarButton* button = controller->btnArray.value(expected.button);
            ASSERT_NE(button, nullptr);
            SCOPED_TRACE(button->objectName().toStdString());
            if (expected.picture.isEmpty()) {
                EXPECT_TRUE(button->isHidden());
                EXPECT_FALSE(button->text().has_value());
                EXPECT_TRUE(controller->actionOf(button).isEmpty());
                continue;
            }
            EXPECT_FALSE(button->isHidden());
            EXPECT_TRUE(samePicture(button->image(), pictureNamed(expected.picture)));
            // A button with a picture alone has an empty text, which is still a value and so
            // differs from the missing text of a hidden button.
            EXPECT_EQ(button->text(), std::optional<QString>(expected.text));
            EXPECT_EQ(controller->actionOf(button), expected.action);
            // Entering the state has logged entries too; with the log emptied, the exact
            // comparison also proves that one click runs the action once.
            eventLog().clear();
            button->click();
            EXPECT_EQ(eventLog(), QStringList{QStringLiteral("slot ") + QString::fromLatin1(expected.action)});
        }
        const bool modeMenu = row.state == StateApp::menuClass;
        for (CellButton* mode : modeButtons())
            EXPECT_EQ(mode->isHidden(), !modeMenu) << mode->objectName().toStdString();
    }
};

// Seven rows give 49 ordered pairs, among them each row after itself, so leftovers from one row
// show up as a failure in the next.
TEST_F(ToolbarRebuild, EachStateShowsExactlyItsRowWhateverCameBefore)
{
    for (const StateRow& previous : stateRows()) {
        for (const StateRow& row : stateRows()) {
            SCOPED_TRACE(std::string(previous.name) + " then " + row.name);
            enter(previous);
            enter(row);
            expectRow(row);
        }
    }
}

TEST_F(ToolbarRebuild, ModeTitlesAreSetInEveryState)
{
    const std::array<QString, 3> titles{"Easy", "Medium", "Hard"};
    for (const StateRow& row : stateRows()) {
        SCOPED_TRACE(row.name);
        // Blanks the titles first, so that a title left from an earlier state cannot pass for one
        // set by this entry.
        for (CellButton* mode : modeButtons())
            mode->setAttributedTitle(AttributedText());
        enter(row);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(modeButtons()[i]->attributedTitle(),
                      AttributedString::getAttributedStringShadow(titles[i], "SF-Compact-Display-Bold", 12, Qt::white));
        }
    }
}

TEST_F(ToolbarRebuild, ImageOnlyAndTitledButtonsTakeTheirWidthsFromTheLeftEdge)
{
    enter(stateRows()[0]);
    // Lets the pending layout run, so that x() and width() are read from the placed button.
    QCoreApplication::processEvents();
    toolbarButton* first = controller->btn1;
    const int left = first->x();
    EXPECT_EQ(first->width(), pictureNamed("preferences").width() + 20);

    enter(stateRows()[4]);
    // With a title, the width is title plus 4 plus picture, rounded up: a title of 30.2 and a
    // picture of 16 give 50.2, hence 51. It is checked before events are processed, so the button
    // must have resized itself by then.
    const int menuWidth = qCeil(first->attributedTitleWidth() + 4 + pictureNamed("menu").width());
    EXPECT_EQ(first->width(), menuWidth);
    EXPECT_EQ(first->x(), left);
    // The row's layout keeps what the button chose.
    QCoreApplication::processEvents();
    EXPECT_EQ(first->width(), menuWidth);
    EXPECT_EQ(first->x(), left);
    EXPECT_EQ(first->attributedTitle().string(), "MENU");
}

TEST_F(ToolbarRebuild, HighlightFollowsTheModeName)
{
    struct Case {
        QString levelName;
        std::array<bool, 3> highlighted;
    };
    const std::array<QString, 3> highlights{"easyToolbar", "mediumToolbar", "hardToolbar"};
    for (const Case& c : {Case{"Hard", {false, false, true}}, Case{"Easy", {true, false, false}},
                          Case{"FirstTest", {false, false, false}}}) {
        SCOPED_TRACE(c.levelName.toStdString());
        // Puts a picture on all three, so that a null image afterwards shows that the rebuild took
        // it away. "FirstTest" matches no mode and must clear all of them.
        for (CellButton* mode : modeButtons())
            mode->setImage(pictureNamed("back"));
        QXData::shared().levelName = c.levelName;
        setState(StateApp::menuClass);
        for (std::size_t i = 0; i < 3; ++i) {
            const QPixmap& image = modeButtons()[i]->image();
            EXPECT_EQ(!image.isNull(), c.highlighted[i]) << i;
            if (c.highlighted[i]) {
                EXPECT_TRUE(samePicture(image, pictureNamed(highlights[i]))) << i;
            }
        }
    }

    // Before any mode is chosen the pictures stay as they are.
    controller->mediumLevelBtn->setImage(pictureNamed("mediumToolbar"));
    // Unlike "FirstTest", an empty name must leave the medium picture set above untouched.
    QXData::shared().levelName.clear();
    setState(StateApp::menu);
    EXPECT_TRUE(samePicture(controller->mediumLevelBtn->image(), pictureNamed("mediumToolbar")));
}

TEST_F(ToolbarRebuild, ARebuildLeavesDisabledButtonsDisabled)
{
    enter(stateRows()[3]);
    controller->btn2->setEnabled(false);
    controller->hardLevelBtn->setEnabled(false);
    enter(stateRows()[3]);
    // btn2 changes from MENU to RESTART here and hardLevelBtn becomes hidden; neither change may
    // enable them again.
    enter(stateRows()[4]);
    EXPECT_FALSE(controller->btn2->isEnabled());
    EXPECT_FALSE(controller->hardLevelBtn->isEnabled());
    EXPECT_TRUE(controller->btn1->isEnabled());
}

TEST_F(ToolbarRebuild, AClickLeavesTheFocusInTheTypedAnswerField)
{
    enter(stateRows()[4]);
    // A widget has the focus only in the active window, so the test waits for activation before it
    // relies on hasFocus().
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QLineEdit* field = testScreen()->typedAnswer;
    // The field's page must be the current one, as a hidden field cannot take the focus.
    QXData::shared().tabViewController->setSelectedTabViewItemIndex(1);
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    // Sends real mouse events, which can move the focus according to the button's policy; click()
    // as used in expectRow() would bypass that.
    QTest::mouseClick(controller->btn2, Qt::LeftButton);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_TRUE(eventLog().contains("slot setRestartTest"));
    // The element type is spelled out because the list mixes two button classes, from which no
    // common type is deduced.
    for (QWidget* button : std::initializer_list<QWidget*>{controller->btn1, controller->btn2, controller->btn3,
                                                           controller->btn4, controller->easyLevelBtn,
                                                           controller->mediumLevelBtn, controller->hardLevelBtn})
        EXPECT_EQ(button->focusPolicy(), Qt::TabFocus) << button->objectName().toStdString();
}

}  // namespace
