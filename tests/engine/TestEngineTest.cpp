/*
 * Drives a TestEngine through whole runs on a virtual clock, over content files written by the
 * tests, and checks what is shown, counted, reported and stored. The fixture plays the part of the
 * screen: one step callback presents the next question and notes its index, the other counts the
 * results steps. A judged answer moves on only after the clock has advanced by answerPauseMs,
 * while a skip needs just the due steps run. A test therefore writes its content, starts, answers
 * or skips, moves the clock and then reads the outcome. Navigation state, progress and the
 * defaults file are reached through shared accessors and not through fixture members.
 */
#include "ConsoleCapture.h"
#include "ContentFixture.h"

#include "engine/QuestionSelection.h"
#include "engine/TestEngine.h"

#include "state/DataCollection.h"
#include "state/QXData.h"

#include <platform/Defaults.h>
#include <platform/KeyedArchive.h>
#include <platform/NotificationCenter.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <tuple>

using namespace wm;

namespace {

// An engine over a bundle of its own, on a virtual clock, with choices kept in file order.
class EngineTest : public ::testing::Test {
protected:
    EngineTest()
    {
        // The engine calls the first step when another question follows and the second when the
        // run is over. Presenting inside the callback makes shown a record of the moment each
        // question came up, not of the moment it was decided on.
        engine.setSteps({[this] { shown.append(engine.presentNextQuestion()); }, [this] { ++resultsShown; }});
    }

    // A mode file whose class `number` has `count` choice questions "Q0" ... whose right choice is "r<i>".
    void writeClass(const QString& mode, int number, int count)
    {
        // With number 1 and count 2 the file holds Q0 with r0 and Q1 with r1, so a question's
        // index can be read off its right answer.
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines.append(choiceLine(QuestionSelection::classKey(number), QStringLiteral("Q%1").arg(i),
                                    QStringLiteral("r%1").arg(i)));
        folder.writeLines(mode + ".txt", lines);
    }

    // A placement test of 50 choice questions "P1" ... "P50" in one block, each right choice `right`.
    void writePlacementTest(const QString& right = QStringLiteral("right"))
    {
        QStringList lines;
        for (int p = 1; p <= 50; ++p)
            lines.append(choiceLine("block", QStringLiteral("P%1").arg(p), right));
        folder.writeLines("FirstTest.txt", lines);
    }

    // Starts the test and shows its first question, as the screen does.
    void start(const QString& name, qint64 numberClass)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. The first question
        // has no earlier step to bring it up, so it is presented and noted here by hand.
        ASSERT_EQ(engine.startTest(name, numberClass), TestEngine::StartResult::started);
        shown.append(engine.presentNextQuestion());
    }

    // Takes the right answer from the question now open, so it works whatever order skips have led
    // to, then lets the whole pause pass: on return the next question or the results have already
    // come. A test that has to look inside the pause calls answerChoice itself.
    Verdict answerRight()
    {
        const Verdict v = engine.answerChoice(engine.currentQuestion().rightAnswer());
        timers.advance(TestEngine::answerPauseMs);
        return v;
    }

    // The default is one of the wrong choices that choiceLine supplies; a test that checks which
    // wrong answer was given passes its own.
    Verdict answerWrong(const QString& given = QStringLiteral("w1"))
    {
        const Verdict v = engine.answerChoice(given);
        timers.advance(TestEngine::answerPauseMs);
        return v;
    }

    // The step after a skip is due at once, so running the due timers is enough and the clock
    // stays where it is. Returns whether the engine accepted the skip.
    bool skip()
    {
        const bool acted = engine.skipQuestion();
        timers.runDue();
        return acted;
    }

    ContentFolder folder;
    ScriptedRandom random = identityRandom();
    platform::VirtualTimerService timers;
    RecordingReporter reporter;
    // Holds on to the reporter, the random source and the timers, so it has to be declared after
    // them: members are built in declaration order and destroyed in reverse.
    TestEngine engine{reporter, random, timers};
    // Question indices in the order they were presented; a skipped question appears again when it
    // comes back.
    QList<qint64> shown;
    // Counts over the whole test, not for one run, so tests that loop over several runs set it
    // back to 0.
    int resultsShown = 0;
};

}  // namespace

// Question 1 is skipped while 0, 2, 3 and 4 are answered. Nothing is open after 4, so the search
// starts over from the front and finds 1, which is why 1 ends both the shown list and the list of
// right answers.
TEST_F(EngineTest, FiveQuestionsWithOneSkip)
{
    writeClass("Easy", 1, 5);
    start("Easy", 1);
    EXPECT_EQ(answerRight(), Verdict::right);
    EXPECT_TRUE(skip());
    EXPECT_EQ(answerRight(), Verdict::right);
    EXPECT_EQ(answerRight(), Verdict::right);
    // Answered without the helper, because the next checks need the clock still at the start of
    // the pause: one millisecond short of it nothing new is shown, and the last millisecond brings
    // question 1.
    EXPECT_EQ(engine.answerChoice("r4"), Verdict::right);
    // No open question after the fifth: the index goes back to −1 when the next step is decided.
    EXPECT_EQ(engine.run().numberQuestion(), -1);
    timers.advance(TestEngine::answerPauseMs - 1);
    EXPECT_EQ(shown, (QList<qint64>{0, 1, 2, 3, 4}));
    timers.advance(1);
    EXPECT_EQ(shown, (QList<qint64>{0, 1, 2, 3, 4, 1}));
    EXPECT_EQ(resultsShown, 0);
    EXPECT_EQ(answerRight(), Verdict::right);
    EXPECT_EQ(resultsShown, 1);
    EXPECT_EQ(engine.run().rightAnswersArray(), (QList<qint64>{0, 2, 3, 4, 1}));
}

// Skipped questions come back in list order, and answered ones are passed over: 0 skipped, 1
// right, 2 skipped, 3 right, then round to 0 and from there past 1 to 2.
TEST_F(EngineTest, FourQuestionsWithSkipsOfOneAndThree)
{
    writeClass("Easy", 1, 4);
    start("Easy", 1);
    EXPECT_TRUE(skip());
    EXPECT_EQ(answerRight(), Verdict::right);
    EXPECT_TRUE(skip());
    EXPECT_EQ(shown, (QList<qint64>{0, 1, 2, 3}));
    EXPECT_EQ(answerRight(), Verdict::right);
    EXPECT_EQ(shown.back(), 0);
    EXPECT_EQ(answerRight(), Verdict::right);
    EXPECT_EQ(shown.back(), 2);
    EXPECT_EQ(answerRight(), Verdict::right);
    EXPECT_EQ(shown, (QList<qint64>{0, 1, 2, 3, 0, 2}));
    EXPECT_EQ(resultsShown, 1);
    // The order of answering, not of the questions.
    EXPECT_EQ(engine.run().rightAnswersArray(), (QList<qint64>{1, 3, 0, 2}));
    EXPECT_EQ(engine.run().rightCounter(), 4);
}

// Once 0 is answered, question 1 is the only one left, so each skip wraps straight back to it and
// adds another 1 to shown. Answering has to be enabled again each time, or the run could not be
// finished.
TEST_F(EngineTest, SkippingTheOnlyOpenQuestionShowsItAgainAtOnce)
{
    writeClass("Easy", 1, 2);
    start("Easy", 1);
    EXPECT_EQ(answerRight(), Verdict::right);
    EXPECT_TRUE(skip());
    EXPECT_TRUE(skip());
    EXPECT_EQ(shown, (QList<qint64>{0, 1, 1, 1}));
    EXPECT_TRUE(engine.enabledAnswer());
    EXPECT_EQ(answerRight(), Verdict::right);
    EXPECT_EQ(resultsShown, 1);
}

// A second tap during the pause, right or wrong, and a skip are all refused. Otherwise one
// question could be counted twice, or a second step could be queued beside the one already
// waiting.
TEST_F(EngineTest, AnswersInThePauseAreNotJudgedAgain)
{
    writeClass("Easy", 1, 2);
    start("Easy", 1);
    EXPECT_EQ(engine.answerChoice("r0"), Verdict::right);
    EXPECT_FALSE(engine.enabledAnswer());
    EXPECT_EQ(engine.answerChoice("r0"), Verdict::notJudged);
    EXPECT_EQ(engine.answerChoice("w1"), Verdict::notJudged);
    EXPECT_FALSE(engine.skipQuestion());
    timers.advance(TestEngine::answerPauseMs);
    EXPECT_EQ(engine.run().rightCounter(), 1);
    EXPECT_TRUE(engine.run().wrongAnswersArray().isEmpty());
    // Question 1 came up once: the refused calls left no step of their own behind.
    EXPECT_EQ(shown, (QList<qint64>{0, 1}));
}

// Takes one run through both kinds of question that are answered by text, with the input question
// first because choices are kept in file order.
TEST_F(EngineTest, TypedAndSentenceAnswers)
{
    folder.writeLines("Hard.txt", {typedLine("class2", "Animal", "cat||a cat"),
                                   sentenceLine("class2", "Build", "is||She||happy", "She is happy")});
    start("Hard", 2);
    EXPECT_EQ(engine.currentQuestion().kind(), QuestionKind::input);
    EXPECT_EQ(engine.answerChoice("w1"), Verdict::notJudged);  // the hidden tiles do not answer
    // Blank text, also text of spaces alone, is not an answer: the question stays open and no step
    // is scheduled, hence the pending count of 0.
    EXPECT_EQ(engine.answerTyped(""), Verdict::notJudged);
    EXPECT_EQ(engine.answerTyped("   "), Verdict::notJudged);
    EXPECT_TRUE(engine.enabledAnswer());
    EXPECT_EQ(timers.pendingCount(), 0);
    // A piece of the listed "a cat" does not match; the text is compared as a whole.
    EXPECT_EQ(engine.answerTyped("a"), Verdict::wrong);
    // This would be right, but the question was judged a moment ago and the pause is still
    // running.
    EXPECT_EQ(engine.answerTyped("cat"), Verdict::notJudged);
    timers.advance(TestEngine::answerPauseMs);
    EXPECT_EQ(engine.currentQuestion().kind(), QuestionKind::drag);
    QStringList words = engine.dealWords();
    // Sorting makes the check independent of the order in which the words are dealt. The default
    // comparison is case-sensitive, so the capital S comes before h and i.
    words.sort();
    EXPECT_EQ(words, (QStringList{"She", "happy", "is"}));
    // Differs from "She is happy" in the case of the first letter and in the closing full stop;
    // neither counts for a built sentence.
    EXPECT_EQ(engine.answerTyped("she is happy."), Verdict::right);
    timers.advance(TestEngine::answerPauseMs);
    EXPECT_EQ(resultsShown, 1);
    EXPECT_EQ(engine.run().wrongAnswersArray(), (QList<qint64>{0}));
    EXPECT_EQ(engine.run().givedWrongAnswersArray(), (QStringList{"a"}));
}

TEST_F(EngineTest, ABuiltSentenceNeedsNoCommaButATypedAnswerDoes)
{
    folder.writeLines("Hard.txt", {sentenceLine("class2", "Build", "I'd||time||if||help||I||had||you",
                                                "If I had time, I'd help you.||I'd help you if I had time."),
                                   typedLine("class2", "Answer", "yes, I do")});
    start("Hard", 2);
    // The strictness depends on the kind, so the following check means nothing if another kind is
    // open.
    ASSERT_EQ(engine.currentQuestion().kind(), QuestionKind::drag);
    EXPECT_EQ(engine.answerTyped("if I had time I'd help you"), Verdict::right);
    timers.advance(TestEngine::answerPauseMs);
    ASSERT_EQ(engine.currentQuestion().kind(), QuestionKind::input);
    EXPECT_EQ(engine.answerTyped("yes I do"), Verdict::wrong);
}

TEST_F(EngineTest, StartRecordsTheTestInTheNavigationState)
{
    writeClass("Easy", 3, 2);
    // Set to something other than the expected state, so that the check on StateApp::test shows a
    // change made by the start.
    QXData::shared().setStateApp(StateApp::menuClass);
    start("Easy", 3);
    EXPECT_EQ(QXData::shared().levelName, "Easy");
    EXPECT_EQ(QXData::shared().stateApp(), StateApp::test);
    EXPECT_EQ(QXData::shared().numberQuestion, 0);
    EXPECT_EQ(engine.run().numberClass(), 3);
    EXPECT_EQ(engine.run().questionCount(), 2);
    // The identity random source leaves the choices undealt: the right one first, then the wrong
    // ones in file order.
    EXPECT_EQ(engine.dealChoices(), (QStringList{"r0", "w1", "w2", "w3"}));
}

// A class test moves the navigation state to StateApp::test; the placement test keeps the state it
// was started in. Of the 50 questions written to the block, 15 make up the run.
TEST_F(EngineTest, PlacementTestLeavesTheStateAndDrawsFifteen)
{
    writePlacementTest();
    QXData::shared().setStateApp(StateApp::firstTest);
    start("FirstTest", 0);
    EXPECT_EQ(QXData::shared().stateApp(), StateApp::firstTest);
    EXPECT_EQ(QXData::shared().levelName, "FirstTest");
    EXPECT_TRUE(engine.isPlacementTest());
    EXPECT_EQ(engine.run().questionCount(), 15);
}

TEST_F(EngineTest, RestartFromTheResultsRunsInTheTestsOwnState)
{
    writePlacementTest();
    writeClass("Hard", 2, 3);
    struct Row {
        const char* name;
        qint64 numberClass;
        StateApp expected;
    };
    for (const Row& row : {Row{"FirstTest", 0, StateApp::firstTest}, Row{"Hard", 2, StateApp::test}}) {
        SCOPED_TRACE(row.name);
        start(row.name, row.numberClass);
        // Puts the app on the results, so that the expected state can only come from the restart
        // and not from the start two lines up.
        QXData::shared().setStateApp(StateApp::final);
        int toolbarUpdates = 0;
        const auto observer = platform::NotificationCenter::defaultCenter().addObserver(
            nullptr, "updateIconToolbar", [&](const platform::Notification&) { ++toolbarUpdates; });
        ASSERT_EQ(engine.restartTestInFinal(), TestEngine::StartResult::started);
        // The lambda refers to this row's counter, so the observer must not outlive the row.
        platform::NotificationCenter::defaultCenter().removeObserver(observer);
        EXPECT_EQ(QXData::shared().stateApp(), row.expected);
        EXPECT_EQ(toolbarUpdates, 1);
        EXPECT_EQ(engine.run().levelName(), row.name);
        EXPECT_EQ(engine.run().numberClass(), row.numberClass);
    }
}

// A start with nothing to show says why on the console; a content file that cannot be used is named with
// its fault.
TEST_F(EngineTest, NothingToShowIsReported)
{
    // C2 A7 is the UTF-8 form of the section sign between the fields. The row of bad bytes has A7
    // alone, a continuation byte that cannot begin a character, which makes that file invalid
    // UTF-8.
    const QByteArray line = "class1\xC2\xA7Q\xC2\xA7r\xC2\xA7w1\xC2\xA7w2\xC2\xA7w3\n";
    const QString unreadable = QStringLiteral("Test: content file \"Medium.txt\" is missing or not UTF-8");
    struct Row {
        const char* name;
        QByteArray content;
        qint64 numberClass;
        QString contentLine;  // the console line on the content file; empty: none
    };
    // The line above is 25 bytes long and 8 MiB is 8388608 bytes, so the division gives 335544 and
    // one more line makes 8388625 bytes, just over the limit. The last two rows can be read but
    // yield no question, so they expect no line about the file.
    const std::vector<Row> rows = {
        {"missing file", {}, 1, unreadable},
        {"bad bytes", "class1\xA7Q\xA7r\xA7w1\xA7w2\xA7w3\n", 1, unreadable},
        {"larger than 8 MiB", line.repeated((8 << 20) / line.size() + 1), 1,
         QStringLiteral("Test: content file \"Medium.txt\" is larger than 8 MiB")},
        {"class without lines", "class2\xC2\xA7Q\xC2\xA7r\xC2\xA7w1\xC2\xA7w2\xC2\xA7w3\n", 1, {}},
        {"only unusable lines", "class1\xC2\xA7Q\xC2\xA7r\xC2\xA7w1\xC2\xA7w2\nclass1\n", 1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row without content relies on no file having been written yet, so it has to stay
        // first: later rows leave their Medium.txt in the folder.
        if (!row.content.isEmpty())
            folder.write("Medium.txt", row.content);
        // Created for each row just before the start, so that the lines counted below belong to
        // this start alone.
        testsupport::ConsoleCapture console;
        EXPECT_EQ(engine.startTest("Medium", row.numberClass), TestEngine::StartResult::noQuestions);
        const QStringList lines = console.lines();
        EXPECT_EQ(lines.filter(QStringLiteral("Test: content file")).join(u'\n'), row.contentLine);
        EXPECT_EQ(lines.count(QStringLiteral("Test: \"Medium\" class 1 has no question to show")), 1);
        EXPECT_EQ(engine.run().questionCount(), 0);
        // A start that found nothing leaves the engine idle: no question can be presented, and an
        // answer is neither enabled nor judged.
        EXPECT_EQ(engine.presentNextQuestion(), -1);
        EXPECT_FALSE(engine.enabledAnswer());
        EXPECT_EQ(engine.answerChoice("r"), Verdict::notJudged);
    }
}

TEST_F(EngineTest, AStepOfOneRunNeverActsOnTheNext)
{
    writeClass("Hard", 2, 3);
    start("Hard", 2);
    const quint64 first = engine.runNumber();
    EXPECT_EQ(engine.answerChoice("r0"), Verdict::right);
    // Still inside the pause, with the step to the next question waiting, when the restart comes.
    timers.advance(500);
    ASSERT_EQ(engine.restartTest(), TestEngine::StartResult::started);
    EXPECT_NE(engine.runNumber(), first);
    EXPECT_FALSE(engine.isCurrentRun(first));
    EXPECT_EQ(reporter.messages, (QStringList{"Restert test Level Hard Class 2"}));
    // Long enough for the old step to have run if the restart had not cut it off. The new run's
    // first question is deliberately not presented, so anything added to shown could only come
    // from the old run.
    timers.advance(TestEngine::answerPauseMs);
    EXPECT_EQ(shown, (QList<qint64>{0}));  // the old run's next question never came
    EXPECT_EQ(engine.run().numberQuestion(), -1);
    EXPECT_EQ(engine.run().rightCounter(), 0);
}

// The results of a run are due from its last answer until they are settled, once: by the results step, by
// settleDueResults (the run left in the pause), or by the start of another run.
TEST_F(EngineTest, DueResultsAreSettledOnce)
{
    writeClass("Hard", 2, 2);
    // Loading has to come first, since the progress store saves nothing before it.
    DataCollection::instance().load();
    // Leaves the run in the pause after its last answer, where results are due but not yet
    // settled. The last answer skips the helper because the helper would let the results step run.
    const auto finishTwo = [this] {
        start("Hard", 2);
        EXPECT_FALSE(engine.resultsDue());
        answerRight();
        EXPECT_FALSE(engine.resultsDue());
        EXPECT_EQ(engine.answerChoice(engine.currentQuestion().rightAnswer()), Verdict::right);
        EXPECT_TRUE(engine.resultsDue());
        EXPECT_FALSE(engine.isSettled());
    };
    const QStringList settled{"Level Hard Class 2 performed well", "Test Level Hard Class 2 end"};

    finishTwo();
    // The first call settles and returns true; the second finds nothing due, returns false and
    // reports nothing, so the messages are there once.
    EXPECT_TRUE(engine.settleDueResults());
    EXPECT_FALSE(engine.settleDueResults());
    EXPECT_TRUE(engine.isSettled());
    EXPECT_EQ(reporter.messages, settled);
    // The lists start at 0, so class 2 is at index 1.
    EXPECT_EQ(DataCollection::instance().levels.value("Hard").value(1), 100.0f);
    timers.advance(TestEngine::answerPauseMs);
    EXPECT_EQ(resultsShown, 1);  // the step still runs; the screen asks whether anything is due

    reporter.messages.clear();
    finishTwo();
    // Starting again settles the finished run with the same two messages and also drops its
    // waiting step, which is why resultsShown stays at 1 after the clock has moved.
    start("Hard", 2);
    EXPECT_EQ(reporter.messages, settled);
    EXPECT_FALSE(engine.resultsDue());
    timers.advance(TestEngine::answerPauseMs);
    EXPECT_EQ(resultsShown, 1);
}

// The results step may run under the restart sheet of the placement test; the restart goes back to the
// placement state.
TEST_F(EngineTest, APlacementRestartRunsInThePlacementState)
{
    writePlacementTest();
    writeClass("Hard", 2, 3);
    for (const auto& [name, numberClass, expected] :
         {std::tuple{"FirstTest", 0, StateApp::firstTest}, std::tuple{"Hard", 2, StateApp::test}}) {
        SCOPED_TRACE(name);
        start(name, numberClass);
        // Overwrites the state left by the start, so that the expected one has to come from the
        // restart.
        QXData::shared().setStateApp(StateApp::final);
        ASSERT_EQ(engine.restartTest(), TestEngine::StartResult::started);
        EXPECT_EQ(QXData::shared().stateApp(), expected);
    }
}

// The message for the placement test carries no class number. Only restartTest reports a restart;
// restartTestInFinal adds nothing, so the count stays at 1.
TEST_F(EngineTest, RestartOfThePlacementTestMessage)
{
    writePlacementTest();
    start("FirstTest", 0);
    engine.restartTest();
    EXPECT_EQ(reporter.messages, (QStringList{"Restert test Level FirstTest"}));
    engine.restartTestInFinal();
    EXPECT_EQ(reporter.messages.size(), 1);
}

// No question is answered in this test, so the next action follows from the kind of test and the
// class number alone: class 3 leads to class 4, class 5 is the last, and the placement test leads
// to a recommendation.
TEST_F(EngineTest, NextActionAfterEachKindOfTest)
{
    writeClass("Medium", 3, 1);
    folder.writeLines("Medium.txt",
                      {choiceLine("class3", "three"), choiceLine("class4", "four"), choiceLine("class5", "five")});
    int recommendations = 0;
    const auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        nullptr, "setRecommendLevel", [&](const platform::Notification&) { ++recommendations; });

    start("Medium", 3);
    // Preset to the opposite outcome, so that the check proves nextTestAction wrote to it.
    TestEngine::StartResult started = TestEngine::StartResult::noQuestions;
    EXPECT_EQ(engine.nextTestAction(&started), TestEngine::NextAction::nextClass);
    EXPECT_EQ(started, TestEngine::StartResult::started);
    EXPECT_EQ(engine.run().levelName(), "Medium");
    EXPECT_EQ(engine.run().numberClass(), 4);
    EXPECT_EQ(engine.run().questionArray(), (QStringList{choiceLine("class4", "four")}));

    start("Medium", 5);
    // An unchanged run number shows that no new run was started, which the class number alone
    // would not tell apart from a restart of class 5.
    const quint64 run = engine.runNumber();
    EXPECT_EQ(engine.nextTestAction(), TestEngine::NextAction::none);
    EXPECT_EQ(engine.runNumber(), run);
    EXPECT_EQ(engine.run().numberClass(), 5);

    folder.writeLines("FirstTest.txt", QStringList(50, choiceLine("block", "p")));
    start("FirstTest", 0);
    EXPECT_EQ(engine.nextTestAction(), TestEngine::NextAction::recommendation);
    // The recommendation is announced by notification, once, and the placement run stays current.
    EXPECT_EQ(recommendations, 1);
    EXPECT_TRUE(engine.isPlacementTest());
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
}

TEST_F(EngineTest, FinishOfAClassTest)
{
    // Has to come before the next line: writing to index 1 needs a list that already reaches that
    // far.
    DataCollection::instance().arrayAppend();
    DataCollection::instance().levels["Easy"][1] = 60.0f;
    writeClass("Easy", 2, 4);
    start("Easy", 2);
    // Questions 0 and 2 go wrong, 1 is skipped, 3 is right, and 1 is right on its return. The
    // right answers are thus recorded as 3, 1 and need sorting later.
    EXPECT_EQ(answerWrong("w3"), Verdict::wrong);
    EXPECT_TRUE(skip());
    EXPECT_EQ(answerWrong("w2"), Verdict::wrong);
    EXPECT_EQ(answerRight(), Verdict::right);
    EXPECT_EQ(answerRight(), Verdict::right);
    ASSERT_EQ(resultsShown, 1);
    // As answered, before the results put them in order.
    EXPECT_EQ(engine.run().wrongAnswersArray(), (QList<qint64>{0, 2}));
    EXPECT_EQ(engine.run().givedWrongAnswersArray(), (QStringList{"w3", "w2"}));
    EXPECT_EQ(engine.run().rightAnswersArray(), (QList<qint64>{3, 1}));
    // The percentage stays 0 until finish computes it, although the run is already over.
    EXPECT_EQ(engine.run().percentRightAnswer(), 0.0f);

    // Two of four give 50%. That is below the stored 60, which stays, and the message says
    // "poorly". The same call sorts the answer lists, and the review relies on that order.
    const TestEngine::Final final = engine.finish();
    EXPECT_EQ(final.result.percentText, "50%");
    EXPECT_EQ(engine.run().percentRightAnswer(), 50.0f);
    EXPECT_EQ(engine.run().rightAnswersArray(), (QList<qint64>{1, 3}));
    EXPECT_EQ(DataCollection::instance().levels["Easy"][1], 60.0f);  // not beaten
    EXPECT_EQ(reporter.messages, (QStringList{"Level Easy Class 2 performed poorly", "Test Level Easy Class 2 end"}));
    // The review numbers questions from 1, so index 1, with the text Q1, appears as question 2.
    EXPECT_EQ(AnswerReview::plainText(final.review.right), "2. Q1\n\n\tAnswer: r1\n\n4. Q3\n\n\tAnswer: r3\n\n");

    ASSERT_EQ(engine.restartTestInFinal(), TestEngine::StartResult::started);
    // A restart presents nothing by itself; without this call there would be no open question for
    // the answers below.
    engine.presentNextQuestion();
    for (int i = 0; i < 4; ++i)
        answerRight();
    EXPECT_EQ(engine.finish().result.grade, "A");
    EXPECT_EQ(DataCollection::instance().levels["Easy"][1], 100.0f);
}

// A better class result goes to disk as soon as the last answer is judged, before its results come; the
// results still follow the pause, with their messages once, and write nothing more.
TEST_F(EngineTest, ABetterResultIsSavedAtTheLastAnswer)
{
    const QString path = platform::Defaults::standard().filePath();
    DataCollection::instance().load();
    writeClass("Easy", 3, 4);
    // Dates the file one day back and returns that time, so that a rewrite shows however coarse
    // the clock is. EXPECT is used because a failed ASSERT returns no value, which a lambda with a
    // result does not allow.
    const auto stampOld = [&path] {
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-1);
        if (QFileInfo::exists(path)) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadWrite));
            EXPECT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        return old;
    };
    struct Run {
        const char* name;
        int right;
        bool written;
        float stored;
        const char* message;
    };
    // The order matters, as each run is measured against what the earlier ones stored: 3 of 4 is
    // 75 and is written, 2 of 4 is 50 and leaves 75 in place, 4 of 4 is 100 and replaces it.
    const Run runs[] = {
        {"first result", 3, true, 75.0f, "Level Easy Class 3 performed well"},
        {"lower result", 2, false, 75.0f, "Level Easy Class 3 performed poorly"},
        {"better result", 4, true, 100.0f, "Level Easy Class 3 performed well"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        const QDateTime old = stampOld();
        const float previous = DataCollection::instance().levels["Easy"][2];
        start("Easy", 3);
        // Only three of the four questions are answered here; the last is answered directly below,
        // so that the checks fall inside its pause.
        for (int q = 0; q < 3; ++q)
            q < run.right ? answerRight() : answerWrong();
        // The recorder still holds the messages of the previous row.
        reporter.messages.clear();
        const QString last = run.right == 4 ? engine.currentQuestion().rightAnswer() : QStringLiteral("w1");
        EXPECT_NE(engine.answerChoice(last), Verdict::notJudged);

        EXPECT_TRUE(engine.resultsDue());
        EXPECT_EQ(resultsShown, 0);
        EXPECT_TRUE(reporter.messages.isEmpty());
        // Before the first run there is no file, so its existence is part of the condition.
        EXPECT_EQ(QFileInfo::exists(path) && QFileInfo(path).lastModified().toUTC() != old, run.written);
        EXPECT_EQ(storedBest("Easy", 3).value_or(0.0f), run.stored);
        // The store in memory takes the result with the results, after the toolbar has seen them.
        EXPECT_EQ(DataCollection::instance().levels["Easy"][2], previous);

        timers.advance(TestEngine::answerPauseMs);
        ASSERT_EQ(resultsShown, 1);
        resultsShown = 0;
        const TestEngine::Final final = engine.finish();
        EXPECT_EQ(final.result.percent, float(run.right) * 25.0f);
        EXPECT_EQ(reporter.messages, (QStringList{run.message, "Test Level Easy Class 3 end"}));
        // Finishing has settled the results, so nothing is due any more and no message is
        // repeated.
        EXPECT_FALSE(engine.settleDueResults());
        EXPECT_EQ(reporter.messages.size(), 2);
        EXPECT_EQ(storedBest("Easy", 3).value_or(0.0f), run.stored);
        EXPECT_EQ(DataCollection::instance().levels["Easy"][2], run.stored);
    }
}

TEST_F(EngineTest, FinishOfThePlacementTestRecommends)
{
    writePlacementTest(QStringLiteral("r"));
    DataCollection::instance().arrayAppend();
    // Copied after the lists are filled in, to prove that a placement result leaves the class
    // results alone.
    const auto before = DataCollection::instance().levels;
    start("FirstTest", 0);
    // Eleven of fifteen is 73.33 percent, between the bounds of 60 and 80 and therefore Medium.
    for (int q = 0; q < 15; ++q)
        q < 11 ? answerRight() : answerWrong();
    ASSERT_EQ(resultsShown, 1);
    const TestEngine::Final final = engine.finish();
    EXPECT_EQ(final.result.percentText, "73%");
    EXPECT_EQ(QXData::shared().recommendLevel, "Medium");
    EXPECT_EQ(DataCollection::instance().levels, before);
    EXPECT_EQ(reporter.messages,
              (QStringList{"We recommend you MEDIUM mode for practicing", "Test Level FirstTest end"}));
}

TEST_F(EngineTest, ABetterClassResultIsSavedAtOnceAnEqualOneWritesNothing)
{
    const QString path = platform::Defaults::standard().filePath();
    // The progress store saves nothing before it has loaded; a first launch loads three modes of zeros.
    DataCollection::instance().load();
    // Loading alone writes no file, so the one found after the first row comes from the run.
    ASSERT_FALSE(QFileInfo::exists(path));
    writeClass("Easy", 2, 4);

    struct Run {
        const char* name;
        int right;
        bool written;
        float stored;
    };
    // The second row repeats 75 to show that a result has to be higher, not merely as high, to be
    // written; 1 of 4 is 25 and changes nothing either.
    const Run runs[] = {
        {"first result", 3, true, 75.0f},
        {"equal result", 3, false, 75.0f},
        {"lower result", 1, false, 75.0f},
        {"better result", 4, true, 100.0f},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        // An old stamp, so that a rewrite shows even within one clock tick.
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-1);
        if (QFileInfo::exists(path)) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        start("Easy", 2);
        for (int q = 0; q < 4; ++q)
            q < run.right ? answerRight() : answerWrong();
        ASSERT_EQ(resultsShown, 1);
        resultsShown = 0;
        // The results step here only counts, so the results are taken by this call; without it the
        // list in memory would keep its old value.
        engine.finish();
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(QFileInfo(path).lastModified().toUTC() != old, run.written);
        EXPECT_EQ(storedBest("Easy", 2), run.stored);
        EXPECT_EQ(DataCollection::instance().levels["Easy"][1], run.stored);
    }
}
