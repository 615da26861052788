/*
 * Tests the end of a test run on the whole test screen, from the last answer tile clicked to the
 * results scene. The last answer stores a better class result and starts a pause, after which the
 * screen enters its final state, plays a sound, sends its messages and switches tabs. The tests
 * stop the virtual clock before, inside or after that pause, and check that a run left early is
 * settled once and that the results scene stays away. Where the process itself must end, a child
 * program plays the run and the parent then reads the settings file.
 */
#include "ContentFixture.h"
#include "TestEnv.h"
#include "TestScreenFixture.h"

#include "controls/CellButton.h"
#include "controls/ProgressBar.h"
#include "engine/QuestionSelection.h"
#include "kit/Alert.h"
#include "state/DataCollection.h"
#include "state/QXData.h"
#include "testscreen/AnswerView.h"
#include "testscreen/LevelsTestViewController.h"
#include "testscreen/TestScreenLayout.h"

#include <platform/Defaults.h>
#include <platform/KeyedArchive.h>
#include <platform/NotificationCenter.h>
#include <platform/SignalQuit.h>
#include <platform/TimerService.h>
#include <platform/WindowNotifications.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

using namespace wm;

namespace {

// `count` choice questions of one class, or of the placement test's five blocks when `numberClass` is 0.
QStringList choiceQuestions(qint64 numberClass, int count)
{
    QStringList lines;
    // Counting from 1 keeps the texts in step with the numbers in the review: the second question
    // is "Question 2" with "right 2" as its answer.
    for (int i = 1; i <= count; ++i)
        lines.append(choiceLine(numberClass ? QuestionSelection::classKey(numberClass) : QStringLiteral("block"),
                                QStringLiteral("Question %1").arg(i), QStringLiteral("right %1").arg(i)));
    return lines;
}

// The test screen with whole test runs played through its answer tiles.
class ResultsSceneTest : public TestScreenFixture {
public:
    ResultsSceneTest() { DataCollection::instance().load(); }
    // An empty body makes the class concrete, so the child programs below can create a scene as a
    // plain object outside a running test. The using lines open the members they need.
    void TestBody() override {}
    using TestScreenFixture::find;
    using TestScreenFixture::reporter;
    using TestScreenFixture::writeMode;

    // Plays a whole test: `right` right answers first, then wrong ones, and waits for the results.
    void play(const QString& name, qint64 numberClass, int right)
    {
        answerAll(name, numberClass, right);
        timers.advance(TestEngine::answerPauseMs);
    }
    // Plays a whole test up to its last answer, which leaves the pause before the results running.
    void answerAll(const QString& name, qint64 numberClass, int right)
    {
        // The state is set before the start, as the toolbar or menus would have done, and the
        // placement test has a state of its own.
        QXData::shared().setStateApp(name == QXData::shared().firstTestID ? StateApp::firstTest : StateApp::test);
        start(name, numberClass);
        // The count comes from the run and not from the file, since a placement run asks 15
        // questions out of the 50 written.
        const qint64 count = screen.engine().run().questionCount();
        for (qint64 q = 0; q < count; ++q) {
            // Choices keep their file order: tile 1 holds the right one.
            QTest::mouseClick(screen.answerButton(q < right ? 1 : 2), Qt::LeftButton);
            // The pause after the last answer is left running on purpose. play() lets it end, and
            // other tests act inside it.
            if (q + 1 < count)
                timers.advance(TestEngine::answerPauseMs);
        }
    }

    // Counts how often the sound was played so far, so a test can tell "once" from "again" and
    // place the sound between other events.
    [[nodiscard]] int played(const QString& sound) const { return int(sounds().count(sound + ".wav")); }
};

// Presses OK on the screen's open restart sheet.
void confirmRestart(const LevelsTestViewController& screen)
{
    // Without an open sheet the box is null and the assertion reports it. As a helper's ASSERT it
    // returns from here only, so the calling test goes on.
    QMessageBox* box = screen.restartSheet() ? screen.restartSheet()->box() : nullptr;
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == QLatin1String("OK")) {
            // Returns straight after the click, so nothing of the box is touched once the sheet
            // has been confirmed.
            button->click();
            return;
        }
    }
    FAIL() << "no OK on the restart sheet";
}

}  // namespace

// Pins the order of the steps that bring up the results. Each log entry also notes how many times
// the final sound has been played, which places the sound among the notifications and the tab
// change: the state changes first, then the sound plays, then the toolbar is told again, and the
// tab switches last.
TEST_F(ResultsSceneTest, SetFinalSteps)
{
    folder.writeLines("Easy.txt", choiceQuestions(2, 2));
    QStringList log;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The observer writes to a local list while the centre is shared by the process, so it is
    // removed as soon as the run is over.
    const auto observer = center.addObserver(nullptr, "updateIconToolbar", [&](const platform::Notification&) {
        log.append(QStringLiteral("updateIconToolbar state %1 final %2")
                       .arg(int(QXData::shared().stateApp()))
                       .arg(played("final")));
    });
    auto* tabs = find<QStackedWidget>("tabView");
    QObject::connect(tabs, &QStackedWidget::currentChanged,
                     [&](int index) { log.append(QStringLiteral("tab %1 final %2").arg(index).arg(played("final"))); });

    play("Easy", 2, 1);
    center.removeObserver(observer);

    const QString final = QString::number(int(StateApp::final));
    const QString test = QString::number(int(StateApp::test));
    // The start sets the state twice (the shell's part and the engine's); then the results
    const QStringList expected{"updateIconToolbar state " + test + " final 0",
                               "updateIconToolbar state " + test + " final 0",
                               "updateIconToolbar state " + final + " final 0",
                               "updateIconToolbar state " + final + " final 1", "tab 1 final 1"};
    // Joined into one string, a failure prints both sequences in full.
    EXPECT_EQ(log.join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_EQ(played("final"), 1);
    EXPECT_EQ(reporter.messages, (QStringList{"Level Easy Class 2 performed poorly", "Test Level Easy Class 2 end"}));
    EXPECT_EQ(screen.percentRightAnswer(), 50.0f);
    // One right answer of two leaves question 2 in the list, with the text of tile 2 as the given
    // answer.
    EXPECT_EQ(find<QTextEdit>("wrongTextView")->toPlainText(),
              "2. Question 2\n\n\tGiven answer: w1\n\tRight answer: right 2\n\n");

    // The results of a run are settled once.
    screen.setFinal();
    // The count stays at the two messages sent before, so a second call must not report the run
    // again.
    EXPECT_EQ(reporter.messages.size(), 2);
    EXPECT_EQ(played("final"), 1);
}

// Plays six whole runs on the same screen, so each row after the first also starts from the
// results of the row before and must overwrite what that one left in the labels.
TEST_F(ResultsSceneTest, ScriptedRuns)
{
    const QColor white(Qt::white);
    const QString hint = QStringLiteral("To unlock the next class you need at least 75% correct answers");
    struct Row {
        const char* name;
        QString mode;
        // 0 stands for the placement test, both for the question lines and for the expected button
        // title.
        qint64 numberClass;
        int count;
        int right;
        QString percent;
        QColor color;
        bool colorFlag;
        QString grade;
        QString completed;
        std::optional<QString> hint;  // shown with this text
        std::optional<QString> next;  // shown with this title
        QString recommendLevel;
        QStringList messages;
    };
    // The rows sit around the limits. 5 of 8 is 62.5%, shown as 62%: below 75, so red, with the
    // hint and no button. 15 of 20 is exactly 75% and already passes, so blue with the button.
    // Class 5 shows neither hint nor button, at 100% as at 25%. The placement rows stay blue with
    // the colour flag set even at 60%, and recommend HARD at 12 of 15 and EASY at 9. The grade
    // turns from F to D between 60% and 62.5%.
    const Row rows[] = {
        {"class of 8, 5 right",
         "Easy",
         2,
         8,
         5,
         "62%",
         ProgressBar::kRed,
         false,
         "D",
         "YOU'VE FINISHED CLASS 2",
         hint,
         std::nullopt,
         "unchanged",
         {"Level Easy Class 2 performed poorly", "Test Level Easy Class 2 end"}},
        {"class of 20, 15 right",
         "Medium",
         2,
         20,
         15,
         "75%",
         ProgressBar::kBlue,
         false,
         "C",
         "YOU'VE FINISHED CLASS 2",
         std::nullopt,
         "      Next class",
         "unchanged",
         {"Level Medium Class 2 performed well", "Test Level Medium Class 2 end"}},
        {"class 5 passed",
         "Hard",
         5,
         4,
         4,
         "100%",
         ProgressBar::kBlue,
         false,
         "A",
         "YOU'VE FINISHED CLASS 5",
         std::nullopt,
         std::nullopt,
         "unchanged",
         {"Level Hard Class 5 performed well", "Test Level Hard Class 5 end"}},
        {"class 5 failed",
         "Hard",
         5,
         4,
         1,
         "25%",
         ProgressBar::kRed,
         false,
         "F",
         "YOU'VE FINISHED CLASS 5",
         std::nullopt,
         std::nullopt,
         "unchanged",
         {"Level Hard Class 5 performed poorly", "Test Level Hard Class 5 end"}},
        {"placement 12 of 15",
         "FirstTest",
         0,
         50,
         12,
         "80%",
         ProgressBar::kBlue,
         true,
         "B",
         "YOU'VE FINISHED THE TEST",
         "We recommend HARD mode for practice",
         "      Continue",
         "Hard",
         {"We recommend you HARD mode for practicing", "Test Level FirstTest end"}},
        {"placement 9 of 15",
         "FirstTest",
         0,
         50,
         9,
         "60%",
         ProgressBar::kBlue,
         true,
         "F",
         "YOU'VE FINISHED THE TEST",
         "We recommend EASY mode for practice",
         "      Continue",
         "Easy",
         {"We recommend you EASY mode for practicing", "Test Level FirstTest end"}},
    };
    int shotNumber = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        folder.writeLines(row.mode + ".txt", choiceQuestions(row.numberClass, row.count));
        reporter.messages.clear();
        // A marker value: the class rows expect to find it untouched, which shows that only a
        // placement result sets the recommended level.
        QXData::shared().recommendLevel = "unchanged";
        play(row.mode, row.numberClass, row.right);
        ASSERT_EQ(QXData::shared().stateApp(), StateApp::final);

        auto* percent = find<QLabel>("percentLabel");
        EXPECT_EQ(percent->text(), row.percent);
        EXPECT_EQ(percent->palette().color(QPalette::WindowText), row.color);
        EXPECT_EQ(find<ProgressBar>("finalProgresView")->colorFlag(), row.colorFlag);
        EXPECT_EQ(find<ProgressBar>("finalProgresView")->value(), double(screen.percentRightAnswer()));
        EXPECT_EQ(find<QLabel>("gradeLabel")->text(), row.grade);
        EXPECT_EQ(find<QLabel>("completedLabel")->text(), row.completed);
        auto* hintLabel = find<QLabel>("finalResultLevelsLabel");
        EXPECT_EQ(hintLabel->isVisible(), row.hint.has_value());
        if (row.hint) {
            // The text matters only while the label is shown, so rows without a hint check nothing
            // but its visibility.
            EXPECT_EQ(hintLabel->text(), *row.hint);
        }
        auto* next = find<CellButton>("nextBtn");
        EXPECT_EQ(next->isVisible(), row.next.has_value());
        // Checked for hidden buttons too, so the title has to follow the kind of test in each row.
        // The leading spaces belong to it.
        EXPECT_EQ(next->attributedTitle().string(), row.numberClass == 0 ? "      Continue" : "      Next class");
        EXPECT_EQ(next->attributedTitle().foregroundColor(), white);
        // value_or() keeps a title without a font from reading an empty optional; the size check
        // then judges a default font.
        EXPECT_EQ(next->attributedTitle().font().value_or(QFont()).pixelSize(), 16);
        EXPECT_EQ(QXData::shared().recommendLevel, row.recommendLevel);
        EXPECT_EQ(reporter.messages.join('|').toStdString(), row.messages.join('|').toStdString());
        // The bar fills, drawn after every step as on screen.
        for (int tick = 0; tick < 120; ++tick) {
            timers.advance(ProgressBar::kTickMs);
            find<ProgressBar>("finalProgresView")->repaint();
        }
        shot(QStringLiteral("results-%1").arg(++shotNumber));
    }
}

// The recommended level is set by the results themselves, here "Hard" after 15 of 15. The click
// only has to post the notification once. The observer is added after the run, so nothing posted
// earlier is counted.
TEST_F(ResultsSceneTest, ContinuePostsSetRecommendLevel)
{
    folder.writeLines("FirstTest.txt", choiceQuestions(0, 50));
    play("FirstTest", 0, 15);
    int posted = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto observer =
        center.addObserver(nullptr, "setRecommendLevel", [&](const platform::Notification&) { ++posted; });
    QTest::mouseClick(find<CellButton>("nextBtn"), Qt::LeftButton);
    center.removeObserver(observer);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(QXData::shared().recommendLevel, "Hard");
}

TEST_F(ResultsSceneTest, LeavingTheResultsFinishesTheBar)
{
    folder.writeLines("Easy.txt", choiceQuestions(1, 4));
    auto* bar = find<ProgressBar>("finalProgresView");
    // Hiding the screen comes second, and each pass shows it again first, so both ways begin with
    // a visible screen.
    for (const char* way : {"restart from the results", "the screen hides"}) {
        SCOPED_TRACE(way);
        screen.show();
        play("Easy", 1, 3);
        // Five ticks leave the bar on its way to 75, so the timer check proves there is still an
        // animation to finish.
        timers.advance(5 * ProgressBar::kTickMs);
        ASSERT_TRUE(bar->hasTimer());
        // Comparing with a std::string compares the characters; two const char pointers would
        // compare addresses.
        if (way == std::string("the screen hides"))
            screen.hide();
        else
            screen.restartTestInFinal();
        EXPECT_FALSE(bar->hasTimer());
        // 3 of 4 right is 75%, and the bar must jump to it rather than stop where the ticks had
        // brought it.
        EXPECT_EQ(bar->percent(), 75.0);
    }
}

// A first result must reach the settings file by the time the results are up, and an equal one
// must not write the file again. As the second part can't be told from the stored number, it is
// read from the file's modification time.
TEST_F(ResultsSceneTest, ABetterResultIsInTheSettingsFileRightAfterTheResults)
{
    const QString path = platform::Defaults::standard().filePath();
    // The file must not exist yet, or the value found later could be an older one.
    ASSERT_FALSE(QFileInfo::exists(path));
    folder.writeLines("Easy.txt", choiceQuestions(2, 4));
    play("Easy", 2, 3);
    EXPECT_EQ(storedBest("Easy", 2), 75.0f);

    // Setting the time back a day makes a rewrite visible even if it happens within the same
    // moment as the first.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-1);
    {
        // setFileTime() needs an open file, and the block closes it again before the next run
        // could write to it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    play("Easy", 2, 3);
    EXPECT_EQ(QFileInfo(path).lastModified().toUTC(), old);
    EXPECT_EQ(storedBest("Easy", 2), 75.0f);
}

// The last answer of a class keeps a better result in the settings file at once; the pause still ends in
// the results, which play their sound and send their messages once.
TEST_F(ResultsSceneTest, ABetterResultIsInTheSettingsFileAtTheLastAnswerAndTheResultsStillFollow)
{
    folder.writeLines("Easy.txt", choiceQuestions(2, 4));
    answerAll("Easy", 2, 3);
    // The clock has not moved since the last click, so the result is stored by the answer itself.
    // State, tab, messages and sound still belong to the running test.
    EXPECT_EQ(storedBest("Easy", 2), 75.0f);
    EXPECT_EQ(find<QStackedWidget>("tabView")->currentIndex(), 0);
    EXPECT_EQ(QXData::shared().stateApp(), StateApp::test);
    EXPECT_TRUE(reporter.messages.isEmpty());
    EXPECT_EQ(played("final"), 0);

    timers.advance(TestEngine::answerPauseMs);
    EXPECT_EQ(find<QStackedWidget>("tabView")->currentIndex(), 1);
    EXPECT_EQ(QXData::shared().stateApp(), StateApp::final);
    EXPECT_EQ(find<QLabel>("percentLabel")->text(), "75%");
    EXPECT_EQ(played("final"), 1);
    const QStringList messages{"Level Easy Class 2 performed well", "Test Level Easy Class 2 end"};
    EXPECT_EQ(reporter.messages, messages);
    // Neither a direct call nor two more seconds on the clock may settle the run a second time.
    screen.setFinal();
    timers.advance(2000);
    EXPECT_EQ(reporter.messages, messages);
    EXPECT_EQ(storedBest("Easy", 2), 75.0f);
}

// Leaving a finished class in the pause before its results, by the toolbar or the menus (a new state) or
// by quitting, keeps the better result stored at the last answer and sends the results' messages, once;
// the results scene does not come up over the screen the learner went to.
TEST_F(ResultsSceneTest, ARunLeftInThePauseBeforeItsResultsIsSettledOnce)
{
    // Each row is a way out of the pause, with the state expected afterwards. Quitting only posts
    // the platform's termination notification, so the state stays at test.
    struct Row {
        const char* name;
        std::function<void()> leave;
        StateApp stateAfter;
    };
    const std::vector<Row> rows{
        {"MENU", [] { QXData::shared().setStateApp(StateApp::menu); }, StateApp::menu},
        {"back or Ctrl+B", [] { QXData::shared().setStateApp(StateApp::menuClass); }, StateApp::menuClass},
        {"quit",
         [] {
             platform::NotificationCenter::defaultCenter().post(
                 QLatin1String(platform::NSApplicationWillTerminateNotification));
         },
         StateApp::test},
    };
    qint64 numberClass = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row takes a new class, 1 to 3, which has no stored result yet. The 75% found is
        // then surely from this run and not from the row before.
        ++numberClass;
        folder.writeLines("Hard.txt", choiceQuestions(numberClass, 4));
        answerAll("Hard", numberClass, 3);
        // The test relies on 300 ms being shorter than the answer pause, so that the results step
        // is still waiting when the run is left.
        timers.advance(300);
        reporter.messages.clear();
        // Checked before leaving as well, to show that the last answer stored the result and the
        // leaving merely keeps it.
        EXPECT_EQ(storedBest("Hard", numberClass), 75.0f);

        row.leave();
        EXPECT_EQ(storedBest("Hard", numberClass), 75.0f);
        // The list of a mode is indexed from 0, so class 1 is at index 0.
        EXPECT_EQ(DataCollection::instance().levels.value("Hard").value(numberClass - 1), 75.0f);
        const QStringList messages{QStringLiteral("Level Hard Class %1 performed well").arg(numberClass),
                                   QStringLiteral("Test Level Hard Class %1 end").arg(numberClass)};
        EXPECT_EQ(reporter.messages, messages);

        // Goes past the time at which the results were due and then calls them directly. Neither
        // may send messages, play the sound, switch the tab or change the state the learner has
        // moved to.
        timers.advance(2000);
        screen.setFinal();
        EXPECT_EQ(reporter.messages, messages);
        EXPECT_EQ(find<QStackedWidget>("tabView")->currentIndex(), 0);
        EXPECT_EQ(played("final"), 0);
        EXPECT_EQ(QXData::shared().stateApp(), row.stateAfter);
    }

    // A restart confirmed in the pause settles the finished run before the new one starts.
    folder.writeLines("Hard.txt", choiceQuestions(4, 4));
    // Class 4 was not used by the rows above, so the 100% read below comes from this run.
    answerAll("Hard", 4, 4);
    reporter.messages.clear();
    screen.restartTest();
    ASSERT_NE(screen.restartSheet(), nullptr);
    confirmRestart(screen);
    EXPECT_EQ(storedBest("Hard", 4), 100.0f);
    // The order matters: the two messages of the finished run come before the restart message, so
    // the old run is settled while it is still the current one.
    EXPECT_EQ(reporter.messages, (QStringList{"Level Hard Class 4 performed well", "Test Level Hard Class 4 end",
                                              "Restert test Level Hard Class 4"}));
    // The old run's results step would have been due by now. It must not put the results tab over
    // the new run or lock its answers.
    timers.advance(2000);
    EXPECT_EQ(find<QStackedWidget>("tabView")->currentIndex(), 0);
    EXPECT_TRUE(screen.enabledAnswer());
}

// The placement test restarted from its sheet in the pause after the last answer, while the results step
// runs under the sheet, starts again in the placement state.
TEST_F(ResultsSceneTest, APlacementRestartFromTheSheetRunsInThePlacementState)
{
    folder.writeLines("FirstTest.txt", choiceQuestions(0, 50));
    // Covers both orders of events. In the first the pause ends while the sheet is open, so the
    // state is already final and OK has to bring back the placement state. In the second OK comes
    // while the pause is still running. The messages must be the same in both.
    for (const bool resultsUnderTheSheet : {true, false}) {
        SCOPED_TRACE(resultsUnderTheSheet ? "results under the sheet" : "OK within the pause");
        reporter.messages.clear();
        answerAll("FirstTest", 0, 15);
        screen.restartTest();
        ASSERT_NE(screen.restartSheet(), nullptr);
        if (resultsUnderTheSheet) {
            timers.advance(TestEngine::answerPauseMs);
            ASSERT_EQ(QXData::shared().stateApp(), StateApp::final);
        }
        confirmRestart(screen);
        // Runs what the restart left due without moving the clock, so no pause ends here by
        // accident.
        timers.runDue();
        EXPECT_EQ(QXData::shared().stateApp(), StateApp::firstTest);
        EXPECT_EQ(find<QStackedWidget>("tabView")->currentIndex(), 0);
        EXPECT_TRUE(screen.enabledAnswer());
        EXPECT_EQ(reporter.messages, (QStringList{"We recommend you HARD mode for practicing",
                                                  "Test Level FirstTest end", "Restert test Level FirstTest"}));
        // The new run's answers and results work as in any placement run.
        QTest::mouseClick(screen.answerButton(1), Qt::LeftButton);
        // A count of exactly 1 shows that the new run started from zero and not from the 15 right
        // answers before it.
        EXPECT_EQ(screen.engine().run().rightCounter(), 1);
    }
}

// The program ended by SIGTERM in the pause after the last answer of a passed class.
TESTENV_CHILD(class_answered_then_terminated)
{
    platform::installWindowNotifications();
    // SIGTERM would end the process at once by default. The handler turns it into an orderly quit,
    // so it must be installed before the signal is raised.
    platform::installQuitOnSignals();
    ResultsSceneTest scene;
    scene.writeMode("Easy", choiceQuestions(4, 4));
    scene.answerAll("Easy", 4, 4);
    ::raise(SIGTERM);
    // Returns once the signal has led to a quit; the checks below run after the program's ending
    // steps.
    QCoreApplication::exec();
    // Exit code 2 tells the parent that the results scene came up although the program was ending.
    if (scene.find<QStackedWidget>("tabView")->currentIndex() != 0)
        return 2;
    // The line breaks on both sides let the parent match the whole line among other output.
    std::fputs(qPrintable("\nmessages: " + scene.reporter.messages.join('|') + '\n'), stdout);
    return 0;
}

// A plain TEST without the fixture: the run happens in the child, and this process only reads its
// exit code, its output and the settings file it left behind.
TEST(ResultsSceneTerm, AClassFinishedInThePauseSurvivesSigterm)
{
    const testenv::ChildResult child = testenv::runChild("class_answered_then_terminated");
    EXPECT_EQ(child.exitCode, 0) << child.err.toStdString();
    EXPECT_EQ(storedBest("Easy", 4), 100.0f);
    EXPECT_TRUE(child.out.contains("\nmessages: Level Easy Class 4 performed well|Test Level Easy Class 4 end\n"))
        << child.out.toStdString();
}

// The program killed right after the results of a passed class.
TESTENV_CHILD(passed_class_then_killed)
{
    ResultsSceneTest scene;
    scene.writeMode("Medium", choiceQuestions(3, 4));
    scene.play("Medium", 3, 4);
    // Makes sure the run really reached its results; otherwise the child would be killed at the
    // wrong moment and the test would show nothing.
    if (QXData::shared().stateApp() != StateApp::final)
        return 2;
    ::raise(SIGKILL);
    // SIGKILL can't be caught, so this is reached only if raising it failed, and the exit code
    // tells that case apart.
    return 3;
}

// A killed process runs no destructors and no quit handlers. The 100% can therefore be in the file
// only if it was written while the class was being played, not on the way out.
TEST(ResultsSceneKill, APassedClassSurvivesSigkill)
{
    const testenv::ChildResult child = testenv::runChild("passed_class_then_killed");
    // The child has to die by the signal; a normal exit with 2 or 3 fails here and prints its
    // code.
    EXPECT_TRUE(child.crashed) << child.exitCode << child.err.toStdString();
    EXPECT_EQ(storedBest("Medium", 3), 100.0f);
}

// The program killed in the pause after the last answer of a passed class, before its results.
TESTENV_CHILD(class_answered_then_killed)
{
    ResultsSceneTest scene;
    scene.writeMode("Hard", choiceQuestions(5, 4));
    scene.answerAll("Hard", 5, 4);
    // Confirms that the pause is still running: the state is test and the question tab is in
    // front, so no results step can have stored anything.
    if (QXData::shared().stateApp() != StateApp::test || scene.find<QStackedWidget>("tabView")->currentIndex() != 0)
        return 2;
    ::raise(SIGKILL);
    return 3;
}

// Stricter than the kill after the results: here the last answer alone must have put the result
// into the file.
TEST(ResultsSceneKill, AClassFinishedInThePauseSurvivesSigkill)
{
    const testenv::ChildResult child = testenv::runChild("class_answered_then_killed");
    EXPECT_TRUE(child.crashed) << child.exitCode << child.err.toStdString();
    EXPECT_EQ(storedBest("Hard", 5), 100.0f);
}
