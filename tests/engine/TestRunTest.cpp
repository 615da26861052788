/*
 * Exercises the bookkeeping of a single run without engine or clock. The static searches over a
 * list of question states are checked first, then TestRun objects go through their cycle: reset
 * and setQuestions, then presentNext, record and decideNext until no question is open. The answer
 * lists keep the order of answering until sortAnswerLists is called.
 */
#include "engine/TestRun.h"

#include <gtest/gtest.h>

using namespace wm;

namespace {

// Single letters let the state lists below be read as patterns: o is open, x is answered.
constexpr auto o = QuestionState::notanswered;
constexpr auto x = QuestionState::answered;

}  // namespace

TEST(TestRun, ComputedPropertiesOfTheStateList)
{
    struct Row {
        const char* name;
        QList<QuestionState> states;
        bool allAnswered;
        qint64 lastOpen;
    };
    // An empty list counts as all answered. The last open index is 0 both when question 0 is open
    // and when none is, so it means something only if allAnswered is false.
    const std::vector<Row> rows = {
        {"empty", {}, true, 0},
        {"open, answered, answered", {o, x, x}, false, 0},
        {"all answered", {x, x, x}, true, 0},
        {"answered, open, answered, open", {x, o, x, o}, false, 3},
        {"all open", {o, o, o, o, o}, false, 4},
        {"only the middle open", {x, x, o, x, x}, false, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TestRun::allQuestionsAnswered(row.states), row.allAnswered);
        EXPECT_EQ(TestRun::lastAnswerIndex(row.states), row.lastOpen);
    }
}

TEST(TestRun, FirstOpenQuestionFromAGivenIndex)
{
    struct Row {
        QList<QuestionState> states;
        qint64 oldNumber;
        qint64 result;
    };
    // The search includes the given index and runs only forward: from 2 in the second row it finds
    // 4 and does not go back to the open 1.
    const std::vector<Row> rows = {
        {{o, o, o}, 0, 0}, {{x, o, x, x, o}, 2, 4}, {{x, x, o, o, o, o, o, o, o, o}, 2, 2},
        {{o, x, x}, 1, 1},  // none open from 1 on: the given index itself
        {{o, x, x}, 3, 3},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TestRun::numberQuestion(rows[i].states, rows[i].oldNumber), rows[i].result);
    }
}

TEST(TestRun, StartStateAndBookkeeping)
{
    TestRun run;
    EXPECT_EQ(run.numberQuestion(), 0);
    run.reset("Easy", 3);
    run.setQuestions({"class3§A§a§b§c§d", "class3§B§b§a§c§d"});
    // Filling the run moves the index from its initial 0 to −1, so the first presentNext lands on
    // 0.
    EXPECT_EQ(run.numberQuestion(), -1);
    EXPECT_FALSE(run.isQuestionOpen());
    EXPECT_FALSE(run.canSkip());

    EXPECT_EQ(run.presentNext(), 0);
    EXPECT_EQ(run.rightAnswer(), "a");
    EXPECT_TRUE(run.canSkip());
    run.record(Verdict::wrong, "b");
    EXPECT_FALSE(run.isQuestionOpen());
    run.record(Verdict::right, "a");  // already judged: not counted again
    EXPECT_EQ(run.rightCounter(), 0);
    EXPECT_EQ(run.wrongAnswersArray(), (QList<qint64>{0}));
    EXPECT_EQ(run.givedWrongAnswersArray(), (QStringList{"b"}));
    EXPECT_EQ(run.states(), (QList<QuestionState>{x, o}));

    EXPECT_EQ(run.decideNext(), NextStep::question);
    EXPECT_EQ(run.presentNext(), 1);
    // An answer that was not judged leaves the question open and the lists unchanged.
    run.record(Verdict::notJudged, "");
    EXPECT_TRUE(run.isQuestionOpen());
    run.record(Verdict::right, "b");
    EXPECT_EQ(run.rightCounter(), 1);
    EXPECT_EQ(run.rightAnswersArray(), (QList<qint64>{1}));
    EXPECT_EQ(run.decideNext(), NextStep::results);
}

TEST(TestRun, SortingKeepsGivenAnswersWithTheirQuestions)
{
    TestRun run;
    run.reset("Easy", 1);
    QStringList questions;
    for (int i = 0; i < 6; ++i)
        questions.append(QStringLiteral("class1§Q%1§r§b§c§d").arg(i));
    run.setQuestions(questions);
    // Answer 1, 4, 2 wrong and 5, 0 right, in that order, by skipping to them.
    const QList<std::pair<qint64, Verdict>> plan = {
        {1, Verdict::wrong}, {4, Verdict::wrong}, {2, Verdict::wrong}, {5, Verdict::right}, {0, Verdict::right}};
    const QStringList given = {"B", "E", "C"};
    int g = 0;
    for (const auto& [index, verdict] : plan) {
        // Calling decideNext without a record acts as a skip. To get from 4 to 2 the run passes 5,
        // wraps round and passes 0. Question 3 is never answered, so results cannot come up before
        // the plan is done.
        while (run.presentNext() != index) {
            if (run.decideNext() == NextStep::results)
                FAIL();
        }
        run.record(verdict, verdict == Verdict::wrong ? given[g++] : QStringLiteral("r"));
        run.decideNext();
    }
    EXPECT_EQ(run.wrongAnswersArray(), (QList<qint64>{1, 4, 2}));
    EXPECT_EQ(run.givedWrongAnswersArray(), (QStringList{"B", "E", "C"}));
    EXPECT_EQ(run.rightAnswersArray(), (QList<qint64>{5, 0}));
    // The given answers move with their indices: 1, 4, 2 with B, E, C becomes 1, 2, 4 with B, C,
    // E. Sorting the indices alone would pair E with question 2.
    run.sortAnswerLists();
    EXPECT_EQ(run.wrongAnswersArray(), (QList<qint64>{1, 2, 4}));
    EXPECT_EQ(run.givedWrongAnswersArray(), (QStringList{"B", "C", "E"}));
    EXPECT_EQ(run.rightAnswersArray(), (QList<qint64>{0, 5}));
}
