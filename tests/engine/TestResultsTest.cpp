/*
 * Checks how the counts of a finished test become a percentage, a rounded text, a grade, a
 * recommended mode, a pass decision and messages, and how best results are kept.
 * TestResults::evaluate combines these, so the first table compares its fields with the same
 * values that percentage and percentText return directly. Percentages are floats compared exactly,
 * and the decisions use the unrounded value, so the way percentage calculates matters at the
 * bounds. The functions are static and need no engine, clock or content.
 */
#include "engine/TestResults.h"

#include <gtest/gtest.h>

using namespace wm;

TEST(TestResults, PercentageTextGradeAndRecommendation)
{
    struct Row {
        qint64 right;
        qint64 count;
        float percent;
        const char* text;
        const char* grade;
        const char* recommendLevel;
    };
    // Float error is part of the expected values: 15 of 15 falls just short of 100 yet reads 100%
    // and earns an A, while 9 of 15 reads 60% but is graded F. Halves in the text go to the even
    // number: 62.5 becomes 62% and 37.5 becomes 38%. No right answer at all gives a dash, not an
    // F.
    const std::vector<Row> rows = {
        {12, 15, 80.0f, "80%", "B", "Hard"},     {15, 15, 99.99999f, "100%", "A", "Hard"},
        {9, 15, 59.999996f, "60%", "F", "Easy"}, {11, 15, 73.33333f, "73%", "C", "Medium"},
        {0, 15, 0.0f, "0%", "-", "Easy"},        {5, 8, 62.5f, "62%", "D", "Medium"},
        {3, 8, 37.5f, "38%", "F", "Easy"},       {15, 20, 75.0f, "75%", "C", "Medium"},
        {14, 20, 70.0f, "70%", "C", "Medium"},   {53, 53, 100.0f, "100%", "A", "Hard"},
        {59, 59, 100.0f, "100%", "A", "Hard"},   {105, 105, 100.0f, "100%", "A", "Hard"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.right) + "/" + std::to_string(row.count));
        const float p = TestResults::percentage(row.right, row.count);
        EXPECT_EQ(p, row.percent);
        // Going even slightly over 100 would matter, because recommend has no text for such a
        // value.
        EXPECT_LE(p, 100.0f);
        EXPECT_EQ(TestResults::percentText(p), row.text);
        // evaluate takes the count before the right answers, the reverse of percentage; both are
        // the same type, so a swap would compile.
        const TestResult placement = TestResults::evaluate("FirstTest", 0, row.count, row.right);
        EXPECT_EQ(placement.percent, row.percent);
        EXPECT_EQ(placement.percentText, row.text);
        EXPECT_EQ(placement.grade, row.grade);
        EXPECT_EQ(placement.recommendLevel, row.recommendLevel);
    }
}

// Multiplying first, 900 / 15, would give exactly 60 and recommend MEDIUM. The result just below
// it keeps this case at EASY, so reordering the arithmetic changes what the user is told.
TEST(TestResults, NineOfFifteenIsJustBelowSixty)
{
    const float p = TestResults::percentage(9, 15);
    EXPECT_LT(p, 60.0f);
    EXPECT_EQ(TestResults::recommend(p).text, "We recommend EASY mode for practice");
}

// The scene shows the corrected wording; the usage message keeps the one the counts were made with.
TEST(TestResults, RecommendationShowsOneTextAndReportsAnother)
{
    struct Row {
        float percent;
        const char* text;
        const char* usageMessage;
        const char* level;
    };
    // Each bound belongs to the upper mode: 80 is Hard and 79.99 Medium, 60 is Medium and the
    // nearest value below it Easy.
    const Row rows[] = {
        {100.0f, "We recommend HARD mode for practice", "We recommend you HARD mode for practicing", "Hard"},
        {80.0f, "We recommend HARD mode for practice", "We recommend you HARD mode for practicing", "Hard"},
        {79.99f, "We recommend MEDIUM mode for practice", "We recommend you MEDIUM mode for practicing", "Medium"},
        {60.0f, "We recommend MEDIUM mode for practice", "We recommend you MEDIUM mode for practicing", "Medium"},
        {59.999996f, "We recommend EASY mode for practice", "We recommend you EASY mode for practicing", "Easy"},
        {0.0f, "We recommend EASY mode for practice", "We recommend you EASY mode for practicing", "Easy"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.percent);
        const TestResults::Recommendation rec = TestResults::recommend(row.percent);
        EXPECT_EQ(rec.text, row.text);
        EXPECT_EQ(rec.usageMessage, row.usageMessage);
        EXPECT_EQ(rec.level, row.level);
    }
    // Above 100 no mode applies, and both texts stay empty.
    const TestResults::Recommendation outside = TestResults::recommend(100.5f);
    EXPECT_TRUE(outside.text.isEmpty());
    EXPECT_TRUE(outside.usageMessage.isEmpty());
}

TEST(TestResults, PlacementTexts)
{
    // 12 of 15 is exactly 80, the lowest result that recommends HARD.
    const TestResult r = TestResults::evaluate("FirstTest", 0, 15, 12);
    EXPECT_TRUE(r.placement);
    EXPECT_TRUE(r.resultBlue);
    EXPECT_TRUE(r.showNextButton);
    EXPECT_EQ(r.nextButtonTitle, "      Continue");
    EXPECT_EQ(r.completedText, "YOU'VE FINISHED THE TEST");
    EXPECT_TRUE(r.showFinalResultLabel);
    // The label takes the shown wording, while the messages below take the usage wording of the
    // same recommendation.
    EXPECT_EQ(r.finalResultText, "We recommend HARD mode for practice");
    EXPECT_EQ(r.messages, (QStringList{"We recommend you HARD mode for practicing", "Test Level FirstTest end"}));
}

TEST(TestResults, PassRuleAndClassTexts)
{
    struct Row {
        const char* name;
        qint64 numberClass;
        qint64 right;
        bool passed;
        bool nextButton;
        bool hint;
        const char* verdictMessage;
    };
    // The pass mark is 75% inclusive: 15 of 20 passes and 14 of 20, at 70%, does not. Class 5 has
    // no class after it, so it gets neither the button when passed nor the unlocking hint when
    // failed.
    const std::vector<Row> rows = {
        {"15/20 passes", 2, 15, true, true, false, "Level Medium Class 2 performed well"},
        {"14/20 fails", 2, 14, false, false, true, "Level Medium Class 2 performed poorly"},
        {"class 5 passed", 5, 20, true, false, false, "Level Medium Class 5 performed well"},
        {"class 5 failed", 5, 3, false, false, false, "Level Medium Class 5 performed poorly"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TestResult r = TestResults::evaluate("Medium", row.numberClass, 20, row.right);
        EXPECT_FALSE(r.placement);
        EXPECT_EQ(r.passed, row.passed);
        EXPECT_EQ(r.resultBlue, row.passed);
        EXPECT_EQ(r.showNextButton, row.nextButton);
        EXPECT_EQ(r.showFinalResultLabel, row.hint);
        EXPECT_EQ(r.finalResultText, row.hint ? "To unlock the next class you need at least 75% correct answers" : "");
        // The title is set even in the rows where the button is hidden.
        EXPECT_EQ(r.nextButtonTitle, "      Next class");
        EXPECT_EQ(r.completedText, QStringLiteral("YOU'VE FINISHED CLASS %1").arg(row.numberClass));
        EXPECT_EQ(r.recommendLevel, "");
        EXPECT_EQ(r.messages, (QStringList{row.verdictMessage,
                                           QStringLiteral("Test Level Medium Class %1 end").arg(row.numberClass)}));
    }
}

TEST(TestResults, RestartMessages)
{
    EXPECT_EQ(TestResults::restartMessage("Hard", 2), "Restert test Level Hard Class 2");
    EXPECT_EQ(TestResults::restartMessage("FirstTest", 0), "Restert test Level FirstTest");
}

// Only a strictly higher result is stored, and the return value tells whether the list changed: 40
// and 50 leave the 50, 75 replaces it. Classes count from 1, so class 1 is index 0 and class 5 is
// index 4.
TEST(TestResults, BestResultOnlyGrows)
{
    QMap<QString, QList<float>> levels{{"Easy", {50.0f, 0.0f, 0.0f, 0.0f, 0.0f}}};
    EXPECT_FALSE(TestResults::updateBestResult(levels, "Easy", 1, 40.0f));
    EXPECT_FALSE(TestResults::updateBestResult(levels, "Easy", 1, 50.0f));
    EXPECT_TRUE(TestResults::updateBestResult(levels, "Easy", 1, 75.0f));
    EXPECT_TRUE(TestResults::updateBestResult(levels, "Easy", 5, 10.0f));
    EXPECT_EQ(levels["Easy"], (QList<float>{75.0f, 0.0f, 0.0f, 0.0f, 10.0f}));
}

TEST(TestResults, BestResultSkipsUnknownModeAndClassOutsideRange)
{
    // The second mode holds a single value, so class 2 is out of range there although it is a
    // valid class for Easy.
    QMap<QString, QList<float>> levels{{"Easy", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}}, {"", {0.0f}}};
    const auto before = levels;
    EXPECT_FALSE(TestResults::updateBestResult(levels, "Hard", 1, 80.0f));
    EXPECT_FALSE(TestResults::updateBestResult(levels, "Easy", 0, 80.0f));
    EXPECT_FALSE(TestResults::updateBestResult(levels, "Easy", 6, 80.0f));
    EXPECT_FALSE(TestResults::updateBestResult(levels, "", 2, 80.0f));
    // Comparing the whole map also catches an entry for Hard, which QMap's operator[] would insert
    // on a mere lookup.
    EXPECT_EQ(levels, before);
}
