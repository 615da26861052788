#include "engine/AnswerJudge.h"

#include <gtest/gtest.h>

using namespace wm;

namespace {

const QString eComposed = QString(QChar(0x00E9));
const QString eDecomposed = QStringLiteral("e") + QChar(0x0301);

}  // namespace

TEST(AnswerJudge, Choices)
{
    struct Row {
        const char* name;
        QString given;
        QString right;
        Verdict verdict;
    };
    const std::vector<Row> rows = {
        {"equal", "went", "went", Verdict::right},
        {"case counts", "Went", "went", Verdict::wrong},
        {"blank counts", "went ", "went", Verdict::wrong},
        {"punctuation counts", "went.", "went", Verdict::wrong},
        {"composed and decomposed", "caf" + eComposed, "caf" + eDecomposed, Verdict::right},
        {"empty label judged", "", "went", Verdict::wrong},
        {"empty label against empty choice", "", "", Verdict::right},
        {"bars are plain text", "a", "a||b", Verdict::wrong},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AnswerJudge::judgeChoice(row.given, row.right), row.verdict);
    }
}

TEST(AnswerJudge, TypedAnswersAndSentences)
{
    struct Row {
        const char* name;
        QString given;
        QString expected;
        Verdict verdict;
    };
    const std::vector<Row> rows = {
        {"equal", "cat", "cat", Verdict::right},
        {"case ignored", "CaT", "cat", Verdict::right},
        {"trailing blank wrong", "cat ", "cat", Verdict::wrong},
        {"leading blank wrong", " cat", "cat", Verdict::wrong},
        {"empty not judged", "", "cat", Verdict::notJudged},
        {"empty not judged with forms", "", "cat||a cat", Verdict::notJudged},
        {"first form", "cat", "cat||a cat", Verdict::right},
        {"second form any case", "A CAT", "cat||a cat", Verdict::right},
        {"part of a form wrong", "a", "cat||a cat", Verdict::wrong},
        {"last word of a form wrong", "cat", "a dog||the cat", Verdict::wrong},
        {"run across the bars wrong", "cat||a", "cat||a cat", Verdict::wrong},
        {"form with a full stop wrong", "cat.", "cat||a cat", Verdict::wrong},
        {"whole expected text with bars wrong", "cat||a cat", "cat||a cat", Verdict::wrong},
        {"composed and decomposed", "caf" + eComposed, "CAF" + eDecomposed.toUpper(), Verdict::right},
        {"dotted capital I lower-cased fully", QStringLiteral("i") + QChar(0x0307) + "stanbul",
         QString(QChar(0x0130)) + "stanbul", Verdict::right},
        {"dotted capital I is not a plain i", "istanbul", QString(QChar(0x0130)) + "stanbul", Verdict::wrong},
        {"sharp s unchanged by lower-casing", QStringLiteral("stra") + QChar(0x00DF) + "e",
         QStringLiteral("STRA") + QChar(0x00DF) + "E", Verdict::right},
        {"CRLF expected keeps its carriage return", "cat", "cat\r", Verdict::wrong},
        {"sentence", "she is happy", "She is happy||Is she happy", Verdict::right},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AnswerJudge::judgeTyped(row.given, row.expected), row.verdict);
    }
}
