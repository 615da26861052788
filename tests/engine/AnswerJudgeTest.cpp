/*
 * Runs tables of given and expected texts through the three judging functions and compares the
 * verdicts. A choice is compared character for character once accents are brought to one form. A
 * typed answer is also forgiven its case, blanks at the edges, one final mark and a typographic
 * apostrophe, and a built sentence is forgiven its commas on top of that. For typed answers and
 * sentences the expected text may hold several forms with "||" between them, and matching one
 * whole form is enough.
 */
#include "engine/AnswerJudge.h"

#include <gtest/gtest.h>

using namespace wm;

namespace {

// The same accented letter spelt two ways: here as one code point, below as a plain e followed by
// a combining acute accent. QString compares code units, so the two are unequal until both sides
// are normalized.
const QString eComposed = QString(QChar(0x00E9));
const QString eDecomposed = QStringLiteral("e") + QChar(0x0301);

// One typed case. The text in expected is passed on unsplit, so a row with "||" in it also tests
// how the forms are separated.
struct TypedRow {
    const char* name;
    QString given;
    QString expected;
    Verdict verdict;
};

// Uses EXPECT rather than ASSERT, so one failing row does not hide the rows after it. The trace
// puts the row's name into the failure message.
void expectTyped(const std::vector<TypedRow>& rows)
{
    for (const TypedRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AnswerJudge::judgeTyped(row.given, row.expected), row.verdict);
    }
}

}  // namespace

// A choice is picked and not typed, so no slip is forgiven. An empty label gets a verdict here,
// while an empty typed answer stays notJudged.
TEST(AnswerJudge, Choices)
{
    struct Row {
        const char* name;
        QString given;
        QString right;
        Verdict verdict;
    };
    // The bars row shows that choices are not split into forms: "a" against "a||b" would be right
    // for a typed answer but is wrong here.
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

// Each forgiven slip has a near neighbour that must stay wrong, so loosening the rules breaks a
// row. One final mark may go, for instance: "will." matches "will", but "will.." still has a full
// stop left over and fails.
TEST(AnswerJudge, TypingSlipsForgivenAndNothingElse)
{
    // The right single quotation mark, which counts as a plain apostrophe. Its left twin, U+2018,
    // does not, as a later row checks.
    const QString curly = QString(QChar(0x2019));
    // In " will ? " there are blanks on both sides of the mark, so trimming once is not enough:
    // taking off the outer blanks and the mark leaves "will " with a blank still to go. The
    // expected side is treated alike, since "is she happy" matches a form written with its
    // question mark. Blanks alone give notJudged, but a lone "." counts as an attempt and is
    // wrong.
    const std::vector<TypedRow> rows = {
        {"blanks around", "  will ", "will", Verdict::right},
        {"tab and no-break space around", QStringLiteral("\twill") + QChar(0x00A0), "will", Verdict::right},
        {"final full stop", "will.", "will", Verdict::right},
        {"final exclamation mark", "will!", "will", Verdict::right},
        {"final question mark and blanks", " will ? ", "will", Verdict::right},
        {"typographic apostrophe", "hadn" + curly + "t", "hadn't", Verdict::right},
        {"typographic apostrophe in a form", "hadn" + curly + "t", "had not||hadn't", Verdict::right},
        {"doubled blanks inside", "will  not", "can||will not", Verdict::right},
        {"built sentence with a final question mark", "which river is the longest in the world?",
         "Which river is the longest in the world||In the world which river is the longest", Verdict::right},
        {"form written with its question mark", "is she happy", "She is happy||Is she happy?", Verdict::right},
        {"blanks only not judged", "   ", "will", Verdict::notJudged},
        {"blanks only not judged with forms", QStringLiteral(" \t "), "will||can", Verdict::notJudged},
        {"a mark alone is judged", ".", "will", Verdict::wrong},
        {"misspelt word", "wil", "will", Verdict::wrong},
        {"other words", "will not", "will", Verdict::wrong},
        {"two final marks", "will..", "will", Verdict::wrong},
        {"comma", "will,", "will", Verdict::wrong},
        {"mark inside", "wi.ll", "will", Verdict::wrong},
        {"missing blank inside", "willnot", "will not", Verdict::wrong},
        {"blank inside a word", "wi ll", "will", Verdict::wrong},
        {"left single quote is not an apostrophe", "hadn" + QString(QChar(0x2018)) + "t", "hadn't", Verdict::wrong},
        {"typographic apostrophe does not excuse a wrong word", "hasn" + curly + "t", "hadn't", Verdict::wrong},
    };
    expectTyped(rows);
}

// Covers case folding, whole-form matching and empty input for typed answers. Case is ignored by
// full Unicode lower-casing, which may change the length of a text.
TEST(AnswerJudge, TypedAnswersAndSentences)
{
    // The bars rows guard against searching inside the expected text: "cat||a" is a piece of
    // "cat||a cat" but equals neither form. U+0130 lower-cases to an i followed by U+0307, so it
    // matches that pair and not a plain i. The carriage return row matters because the last field
    // of a line from a CRLF file still carries one.
    const std::vector<TypedRow> rows = {
        {"equal", "cat", "cat", Verdict::right},
        {"case ignored", "CaT", "cat", Verdict::right},
        {"empty not judged", "", "cat", Verdict::notJudged},
        {"empty not judged with forms", "", "cat||a cat", Verdict::notJudged},
        {"first form", "cat", "cat||a cat", Verdict::right},
        {"second form any case", "A CAT", "cat||a cat", Verdict::right},
        {"part of a form wrong", "a", "cat||a cat", Verdict::wrong},
        {"last word of a form wrong", "cat", "a dog||the cat", Verdict::wrong},
        {"run across the bars wrong", "cat||a", "cat||a cat", Verdict::wrong},
        {"whole expected text with bars wrong", "cat||a cat", "cat||a cat", Verdict::wrong},
        {"composed and decomposed", "caf" + eComposed, "CAF" + eDecomposed.toUpper(), Verdict::right},
        {"dotted capital I lower-cased fully", QStringLiteral("i") + QChar(0x0307) + "stanbul",
         QString(QChar(0x0130)) + "stanbul", Verdict::right},
        {"dotted capital I is not a plain i", "istanbul", QString(QChar(0x0130)) + "stanbul", Verdict::wrong},
        {"sharp s unchanged by lower-casing", QStringLiteral("stra") + QChar(0x00DF) + "e",
         QStringLiteral("STRA") + QChar(0x00DF) + "E", Verdict::right},
        {"carriage return of a CRLF file is a blank at the edge", "cat", "cat\r", Verdict::right},
        {"sentence", "she is happy", "She is happy||Is she happy", Verdict::right},
    };
    expectTyped(rows);
}

// A sentence put together from tiles may lack the commas of the written sentence, so commas are
// ignored on both sides while the words and their order still count.
TEST(AnswerJudge, BuiltSentencesLeaveCommasOut)
{
    // Two accepted word orders, the first with a comma and both with a final full stop. Every row
    // below is judged against the pair.
    const QString orders = "If I had time, I'd help you.||I'd help you if I had time.";
    struct Row {
        const char* name;
        QString given;
        Verdict verdict;
    };
    const std::vector<Row> rows = {
        {"tiles of the first order", "if I had time I'd help you", Verdict::right},
        {"tiles of the second order", "I'd help you if I had time", Verdict::right},
        {"a tile that carries the comma", "if I had time, I'd help you", Verdict::right},
        {"the sentence as written", "If I had time, I'd help you.", Verdict::right},
        {"a comma in another place", "if I had, time I'd help you", Verdict::right},
        {"words in a wrong order", "if had I time I'd help you", Verdict::wrong},
        {"a word missing", "if I had time help you", Verdict::wrong},
        {"empty", "", Verdict::notJudged},
        {"a comma alone", ",", Verdict::wrong},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AnswerJudge::judgeSentence(row.given, orders), row.verdict);
    }
    // A typed answer still counts its commas.
    EXPECT_EQ(AnswerJudge::judgeTyped("if I had time I'd help you", orders), Verdict::wrong);
    // The same rule with a single expected form, where the comma is the one difference, so nothing
    // else can cause the wrong verdict.
    EXPECT_EQ(AnswerJudge::judgeTyped("yes I do", "yes, I do"), Verdict::wrong);
}
