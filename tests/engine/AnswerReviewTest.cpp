/*
 * Plays short test runs with fixed answers, builds the review from them and checks its text,
 * segments and styles. The helper takes a run through reset, setQuestions, the answers and
 * sortAnswerLists, in that order, and the finished run goes to AnswerReview::build. Its second
 * argument chooses the placement form, in which a wrong entry shows the given answer but neither
 * the right answer nor the explanation.
 */
#include "ContentFixture.h"

#include "engine/AnswerReview.h"
#include "engine/TestRun.h"

#include <gtest/gtest.h>

using namespace wm;

namespace {

// A run whose questions are answered in the order given, each right or wrong with the given text.
TestRun answeredRun(const QString& levelName, const QStringList& questions,
                    const QList<std::tuple<qint64, Verdict, QString>>& answers)
{
    TestRun run;
    // The placement test runs with class number 0, any other level with class 1.
    run.reset(levelName, levelName == "FirstTest" ? 0 : 1);
    run.setQuestions(questions);
    for (const auto& [index, verdict, given] : answers) {
        // The run decides which question comes up, so unwanted ones are passed over until the
        // wanted index appears. A question passed over has to come round again: in the first test,
        // question 0 is answered last. An index that no longer comes up would keep this loop
        // going.
        while (run.presentNext() != index)
            run.decideNext();
        run.record(verdict, given);
        // A recorded answer needs this step too, just like a skipped question, before the next one
        // is presented.
        run.decideNext();
    }
    // The answers were recorded in the order given, and the review is expected in question order,
    // so the lists are sorted before the run is handed out.
    run.sortAnswerLists();
    return run;
}

}  // namespace

TEST(AnswerReview, WrongListInQuestionOrderWithRightAnswersAndExplanations)
{
    const QStringList questions = {
        fields({"class1", "One", "a", "b", "c", "d"}),
        fields({"class1", "Two", "b", "a", "c", "d"}),        // six fields: no explanation
        fields({"class1", "Three", "c", "a", "b", "d", ""}),  // empty explanation
        fields({"class1", "Four", "d", "a", "b", "c", "Because."}),
        typedLine("class1", "Five", "cat||a cat"),
    };
    // Answered in the order 1, 4, 2, 3, 0, so the ascending order of the review cannot come from
    // the order of answering. Index 1 appears as entry "2.", because entries are numbered from
    // one.
    const TestRun run = answeredRun("Easy", questions,
                                    {{1, Verdict::wrong, "B"},
                                     {4, Verdict::wrong, "E"},
                                     {2, Verdict::wrong, "C"},
                                     {3, Verdict::wrong, "D"},
                                     {0, Verdict::right, "a"}});
    const Review review = AnswerReview::build(run, false);
    // Only "Four" has an explanation with text in it. A missing field and an empty one both leave
    // the line out, with no bare "Explanation:" label.
    EXPECT_EQ(AnswerReview::plainText(review.wrong),
              "2. Two\n\n\tGiven answer: B\n\tRight answer: b\n\n"
              "3. Three\n\n\tGiven answer: C\n\tRight answer: c\n\n"
              "4. Four\n\n\tGiven answer: D\n\tRight answer: d\n\tExplanation: Because.\n\n"
              "5. Five\n\n\tGiven answer: E\n\tRight answer: cat, a cat\n\n");
    EXPECT_EQ(AnswerReview::plainText(review.right), "1. One\n\n\tAnswer: a\n\n");

    // The typed entry's segments, one by one, with their styles.
    const QList<ReviewSegment> last = review.wrong.mid(review.wrong.size() - 4);
    // Without an explanation a wrong entry is four segments long, hence the last four. The
    // question ends with a line feed and the next segment begins with one, which together make the
    // blank line between them.
    EXPECT_EQ(last, (QList<ReviewSegment>{{"5. Five\n", ReviewStyle::question},
                                          {"\n\tGiven answer: E", ReviewStyle::givenAnswer},
                                          {"\n\tRight answer: cat, a cat", ReviewStyle::rightAnswer},
                                          {"\n\n", ReviewStyle::spacer}}));
}

TEST(AnswerReview, PlacementWrongEntriesShowOnlyTheGivenAnswer)
{
    // The first line has both a right answer and an explanation to show, so their absence below
    // comes from the placement flag and not from missing data.
    const QStringList questions = {fields({"b", "One", "a", "b", "c", "d", "Why."}), typedLine("b", "Two", "dog")};
    const TestRun run = answeredRun("FirstTest", questions, {{0, Verdict::wrong, "b"}, {1, Verdict::right, "dog"}});
    const Review review = AnswerReview::build(run, true);
    EXPECT_EQ(AnswerReview::plainText(review.wrong), "1. One\n\n\tGiven answer: b\n\n");
    EXPECT_EQ(AnswerReview::plainText(review.right), "2. Two\n\n\tAnswer: dog\n\n");
}

TEST(AnswerReview, EmptyListsWithoutAnswersOfThatKind)
{
    const TestRun run = answeredRun("Easy", {choiceLine("class1", "Q")}, {{0, Verdict::right, "right"}});
    const Review review = AnswerReview::build(run, false);
    EXPECT_TRUE(review.wrong.isEmpty());
    // A right entry takes two segments, so this size stands for exactly one entry.
    EXPECT_EQ(review.right.size(), 2);
}

TEST(AnswerReview, Styles)
{
    EXPECT_EQ(AnswerReview::colorOf(ReviewStyle::question), (ReviewColor{255, 255, 255, 255}));
    EXPECT_EQ(AnswerReview::colorOf(ReviewStyle::givenAnswer), (ReviewColor{255, 33, 65, 255}));
    EXPECT_EQ(AnswerReview::colorOf(ReviewStyle::rightAnswer), (ReviewColor{31, 224, 127, 255}));
    EXPECT_EQ(AnswerReview::colorOf(ReviewStyle::explanation), (ReviewColor{255, 244, 157, 255}));
    // The spacer is fully transparent, so its colour components make no visible difference and
    // just the alpha is checked.
    EXPECT_EQ(AnswerReview::colorOf(ReviewStyle::spacer).alpha, 0);
    EXPECT_EQ(AnswerReview::pointSize(ReviewStyle::spacer), 12);
    EXPECT_EQ(AnswerReview::pointSize(ReviewStyle::question), 14);
}
