/*
 * Drives the test screen through restarting, leaving and moving on: the confirm sheet, the way
 * back to the menus when a class has no questions, the results and the next class. The tests step
 * the timers by hand, so they can act inside the one-second pause after an answer and then see
 * whether the pending step still takes effect. Fake menus record what the screen asks of them, and
 * the app state is read from the shared QXData.
 */
#include "TestScreenFixture.h"

#include "kit/Alert.h"
#include "kit/TabViewController.h"

#include "state/QXData.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <optional>

using namespace wm;

namespace {

const QString kChoice = line({"class2", "Which is a fruit?", "apple", "chair", "car", "cloud"});

// Keeps each level name it is given, so a test can check both the value and the number of calls.
class FakeClassMenu : public ClassMenuScreen {
public:
    void setMenuLevel(const QString& nameLevel) override { levels.append(nameLevel); }
    QStringList levels;
};

class FakeModeMenu : public ModeMenuScreen {
public:
    FakeModeMenu()
    {
        // Two blank pages give the screen an index 1 to select; an empty QStackedWidget would
        // ignore it and stay at -1.
        pages.addWidget(new QWidget);
        pages.addWidget(new QWidget);
    }
    void setMenu() override { ++menus; }
    // Inside a const method the address of pages is a pointer to const, hence the cast. The stack
    // is a member, so a caller must not delete it.
    [[nodiscard]] QStackedWidget* tabView() const override { return const_cast<QStackedWidget*>(&pages); }
    QStackedWidget pages;
    int menus = 0;
};

}  // namespace

class NavigationTest : public TestScreenFixture {
protected:
    QStackedWidget* tabView() const { return find<QStackedWidget>("tabView"); }
    // Null while no restart sheet is open.
    QMessageBox* sheet() const
    {
        Alert* alert = screen.restartSheet();
        return alert ? alert->box() : nullptr;
    }
    // Clicks the sheet's button with this text. ASSERT_NE and FAIL return only from this helper,
    // so the calling test runs on after a failure here.
    void answer(const QString& button)
    {
        QMessageBox* box = sheet();
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* candidate : box->buttons()) {
            if (candidate->text() == button) {
                candidate->click();
                // Leaves the loop at once, because the click can close the sheet that the other
                // buttons belong to.
                return;
            }
        }
        FAIL() << "no button " << qPrintable(button);
    }
};

TEST_F(NavigationTest, ARestartConfirmedInThePauseStartsClean)
{
    writeMode("Hard", {kChoice, kChoice, kChoice});
    start("Hard", 2);
    QTest::mouseClick(screen.answerButton(1), Qt::LeftButton);
    // Half of the one-second pause: the move to question 2 is still pending when the sheet opens.
    timers.advance(500);
    screen.restartTest();
    QMessageBox* box = sheet();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Are you sure you want to lose your test progress?");
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    ASSERT_EQ(box->buttons().size(), 2);
    EXPECT_EQ(box->defaultButton()->text(), "Cancel");
    EXPECT_TRUE(box->isVisible());
    screen.restartTest();  // one sheet at a time
    EXPECT_EQ(sheet(), box);
    shot("restart-sheet");

    answer("OK");
    // Well past the moment when the old answer would have moved the test on. Question 1/3 still
    // showing means that the restart dropped that step.
    timers.advance(2000);
    EXPECT_EQ(label("numberQuestionLabel")->text(), "Question 1/3");
    EXPECT_EQ(dots(), QList<Answer>(3, Answer::notanswered));
    EXPECT_EQ(dots(), expectedDots());
    EXPECT_TRUE(screen.enabledAnswer());
    EXPECT_TRUE(shows(tilePicture(1), "answerDefolt"));
    EXPECT_EQ(screen.engine().run().rightCounter(), 0);
    EXPECT_EQ(reporter.messages, (QStringList{"Restert test Level Hard Class 2"}));
    EXPECT_EQ(QXData::shared().stateApp(), StateApp::test);
}

TEST_F(NavigationTest, CancelChangesNothing)
{
    writeMode("Hard", {kChoice, kChoice, kChoice});
    start("Hard", 2);
    screen.skipQuestion();
    // The skip's move waits on the timers; it has to run first so that the click below answers
    // question 2 and not question 1.
    timers.runDue();
    QTest::mouseClick(screen.answerButton(2), Qt::LeftButton);
    // An unchanged run number together with unchanged dots shows that the run was neither replaced
    // nor altered.
    const quint64 run = screen.engine().runNumber();
    const QList<Answer> before = dots();
    screen.restartTest();
    answer("Cancel");
    EXPECT_EQ(screen.restartSheet(), nullptr);
    EXPECT_EQ(screen.engine().runNumber(), run);
    EXPECT_EQ(dots(), before);
    EXPECT_TRUE(reporter.messages.isEmpty());
    // The pause begun by the click outlives the cancelled sheet: question 2 was answered, so a
    // second later question 3 shows.
    timers.advance(1000);
    EXPECT_EQ(label("numberQuestionLabel")->text(), "Question 3/3");
}

TEST_F(NavigationTest, NothingToShowLeavesForTheMenu)
{
    TabViewController tabs;
    for (int i = 0; i < 3; ++i)
        tabs.addChildViewController(new ViewController);
    // Starts on the middle tab, so that a move to tab 0 or to tab 2 can be told from no move.
    tabs.setSelectedTabViewItemIndex(1);
    FakeClassMenu classMenu;
    FakeModeMenu modeMenu;
    QXData& data = QXData::shared();
    // These locals end with the test while QXData is shared, so the three pointers are set to null
    // again further down.
    data.tabViewController = &tabs;
    data.classMenuViewController = &classMenu;
    data.menuViewController = &modeMenu;

    writeMode("Easy", {line({"class1", "Only class one.", "a", "b", "c", "d"})});
    // The mode has a line for class 1 only, so class 3 has no questions. The way out is deferred:
    // the state is still test here and changes once runDue() has run.
    screen.startTest("Easy", 3);
    EXPECT_EQ(data.stateApp(), StateApp::test);
    data.setStateApp(StateApp::test);  // as the shell's start observer does after the start
    // If the screen had left inside startTest(), the state set just above would have overwritten
    // menuClass.
    timers.runDue();
    EXPECT_EQ(data.stateApp(), StateApp::menuClass);
    EXPECT_EQ(tabs.selectedTabViewItemIndex(), 0);
    EXPECT_EQ(classMenu.levels, (QStringList{"Easy"}));
    EXPECT_EQ(find<QLabel>("numberQuestionLabel")->text(), "");

    // An empty FirstTest run leaves for another place than an empty class: tab 2 and page 1 of the
    // mode menu. The class menu is not called again, so its list keeps the one entry.
    writeMode("FirstTest", {});
    tabs.setSelectedTabViewItemIndex(1);
    data.setStateApp(StateApp::firstTest);
    screen.startTest("FirstTest", 0);
    timers.runDue();
    EXPECT_EQ(data.stateApp(), StateApp::menu);
    EXPECT_EQ(tabs.selectedTabViewItemIndex(), 2);
    EXPECT_EQ(modeMenu.menus, 1);
    EXPECT_EQ(modeMenu.pages.currentIndex(), 1);
    EXPECT_EQ(classMenu.levels.size(), 1);

    // Without the other screens the state still moves.
    data.tabViewController = nullptr;
    data.classMenuViewController = nullptr;
    data.menuViewController = nullptr;
    screen.startTest("Medium", 1);
    timers.runDue();
    EXPECT_EQ(data.stateApp(), StateApp::menuClass);
}

TEST_F(NavigationTest, LeavingDuringThePauseKeepsTheResultsAway)
{
    // leaveTo is the state set during the pause, or nothing to stay on the test; tabAfter is the
    // page of tabView expected at the end, 0 for the questions and 1 for the results.
    struct Row {
        const char* name;
        std::optional<StateApp> leaveTo;
        int tabAfter;
    };
    for (const Row& row :
         {Row{"stay", std::nullopt, 1}, Row{"menu", StateApp::menu, 0}, Row{"back", StateApp::menuClass, 0}}) {
        SCOPED_TRACE(row.name);
        writeMode("Easy", {line({"class1", "Which is a fruit?", "apple", "chair", "car", "cloud"})});
        start("Easy", 1);
        QTest::mouseClick(screen.answerButton(1), Qt::LeftButton);
        // 400 of the 1000 ms have passed, so the results are still pending when the state changes.
        timers.advance(400);
        if (row.leaveTo)
            QXData::shared().setStateApp(*row.leaveTo);
        timers.advance(2000);
        EXPECT_EQ(tabView()->currentIndex(), row.tabAfter);
        // The only question was answered, so staying ends in final; a state set during the pause
        // must survive it.
        EXPECT_EQ(QXData::shared().stateApp(), row.leaveTo.value_or(StateApp::final));
    }
}

TEST_F(NavigationTest, ASkipLeftBehindDoesNotMoveTheTest)
{
    writeMode("Easy", {line({"class1", "Q", "a", "b", "c", "d"}), line({"class1", "R", "a", "b", "c", "d"})});
    start("Easy", 1);
    screen.skipQuestion();
    QXData::shared().setStateApp(StateApp::menu);
    // The skip is still queued when the state becomes menu, as runDue() was not called; a full
    // second later question 1 must still show.
    timers.advance(1000);
    EXPECT_EQ(label("numberQuestionLabel")->text(), "Question 1/2");
}

TEST_F(NavigationTest, TheResultsRestartAndTheNextClass)
{
    // One question in each class, so a single answer ends the run and the results follow after the
    // pause.
    writeMode("Medium", {line({"class3", "three", "a", "b", "c", "d"}), line({"class4", "four", "a", "b", "c", "d"})});
    start("Medium", 3);
    QTest::mouseClick(screen.answerButton(1), Qt::LeftButton);
    timers.advance(1000);
    ASSERT_EQ(tabView()->currentIndex(), 1);

    screen.restartTestInFinal();
    EXPECT_EQ(tabView()->currentIndex(), 0);
    EXPECT_EQ(label("questionLabel")->text(), "three");
    // The restarted run gets a wrong answer, so the second results scene reports "performed
    // poorly" where the first reported "performed well".
    QTest::mouseClick(screen.answerButton(2), Qt::LeftButton);
    timers.advance(1000);
    ASSERT_EQ(tabView()->currentIndex(), 1);

    screen.nextTestAction(screen.nextBtn());
    EXPECT_EQ(tabView()->currentIndex(), 0);
    EXPECT_EQ(screen.numberClass(), 4);
    EXPECT_EQ(label("classLabel")->text(), "Class 4");
    EXPECT_EQ(label("questionLabel")->text(), "four");
    // Only the two results scenes report; the restart from the results and the next class do not.
    EXPECT_EQ(reporter.messages,
              (QStringList{"Level Medium Class 3 performed well", "Test Level Medium Class 3 end",
                           "Level Medium Class 3 performed poorly", "Test Level Medium Class 3 end"}));
}
