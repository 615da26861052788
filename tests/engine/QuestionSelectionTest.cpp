/*
 * Checks which lines are picked from a content file, either all usable lines of one class or a
 * random draw for the placement test. Placement takes up to three usable lines from each of five
 * blocks of ten and keeps the blocks in order. The placement fixtures put the line number into the
 * question text, so every pick can be traced to its place in the file.
 */
#include "ContentFixture.h"

#include "engine/QuestionSelection.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

using namespace wm;

namespace {

// A placement file whose line p (1-based) asks "Q<p>".
QStringList placementFile(int count)
{
    QStringList lines;
    for (int p = 1; p <= count; ++p)
        lines.append(choiceLine(QStringLiteral("block"), QStringLiteral("Q%1").arg(p)));
    return lines;
}

// Reads the number back from the second field: a line asking "Q17" gives 17. A blank line gives 0,
// which lies below every block and fails the range checks.
int lineNumberOf(const QString& raw)
{
    return raw.section(QStringLiteral("§"), 1, 1).mid(1).toInt();
}

}  // namespace

TEST(QuestionSelection, ClassKeepsOnlyExactKeysInFileOrder)
{
    const QStringList lines = {
        choiceLine("class1", "first"),
        choiceLine("Class1", "capital"),
        choiceLine("class01", "zero padded"),
        choiceLine("class2", "other class"),
        choiceLine("class1 ", "trailing blank"),
        choiceLine("class10", "class ten"),
        "class1",                                // the key alone: one field, passed over
        fields({"class1", "Q", "a", "b", "c"}),  // five fields: passed over
        typedLine("class1", "crlf", "cat\r"),
        choiceLine(" class1", "leading blank"),
        choiceLine("class1", "last"),
        "",
    };
    // Keys are compared as a whole, so "class10" and "class1 " do not count as class 1 although
    // they begin with it. Index 8 is a typed line ending in a carriage return, which is still
    // usable.
    EXPECT_EQ(QuestionSelection::classLines(lines, 1), (QStringList{lines[0], lines[8], lines[10]}));
    EXPECT_EQ(QuestionSelection::classLines(lines, 2), (QStringList{lines[3]}));
    EXPECT_TRUE(QuestionSelection::classLines(lines, 3).isEmpty());
}

TEST(QuestionSelection, PlacementDrawsThreePerBlockInBlockOrder)
{
    // The source is fetched through a function because the system source and the scripted ones
    // have to be passed on as references, not copied.
    struct Row {
        const char* name;
        int lineCount;
        std::function<RandomSource&()> random;
    };
    // A source that repeats itself shows that the draw ends: picking again until a new line turns
    // up would never finish with a constant answer. The scripted sources live outside the table
    // because its lambdas refer to them, and they carry on counting from round to round.
    ScriptedRandom constant({0});
    ScriptedRandom alternating({0, 0xFFFFFFFFu});
    const std::vector<Row> rows = {
        {"fifty lines", 50, []() -> RandomSource& { return RandomSource::system(); }},
        {"fifty lines and a final line feed", 51, []() -> RandomSource& { return RandomSource::system(); }},
        {"sixty lines", 60, []() -> RandomSource& { return RandomSource::system(); }},
        {"constant source", 60, [&]() -> RandomSource& { return constant; }},
        {"alternating source", 60, [&]() -> RandomSource& { return alternating; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList lines = placementFile(std::min(row.lineCount, 60));
        // Splitting a file that ends with a line feed leaves an empty last part, which is rebuilt
        // here. It must neither be picked nor disturb the blocks.
        if (row.lineCount == 51)
            lines = placementFile(50) << QString();
        for (int round = 0; round < 40; ++round) {
            const QStringList picked = QuestionSelection::placementLines(lines, row.random());
            ASSERT_EQ(picked.size(), 15);
            QSet<int> seen;
            for (int q = 0; q < 15; ++q) {
                const int p = lineNumberOf(picked[q]);
                const int block = q / 3;
                EXPECT_GE(p, block * 10 + 1) << "question " << q + 1;
                EXPECT_LE(p, block * 10 + 10) << "question " << q + 1;
                seen.insert(p);
            }
            // A line drawn twice would make the set smaller than 15.
            EXPECT_EQ(seen.size(), 15);
        }
    }
}

TEST(QuestionSelection, PlacementBlockWithFewUsableLinesGivesWhatItHas)
{
    QStringList lines = placementFile(50);
    for (int p = 11; p <= 18; ++p)
        lines[p - 1] = fields({"block", "broken", "a", "b", "c"});
    lines[19] = QString();
    const QStringList picked = QuestionSelection::placementLines(lines, RandomSource::system());
    ASSERT_EQ(picked.size(), 13);
    EXPECT_EQ(lineNumberOf(picked[3]), 19);  // the one usable line of block 2
    EXPECT_GE(lineNumberOf(picked[4]), 21);
}

TEST(QuestionSelection, ShortPlacementFileDoesNotReadPastItsEnd)
{
    // Seven lines fill part of the first block, which still gives its three. The four blocks after
    // it lie past the end and give nothing.
    const QStringList picked = QuestionSelection::placementLines(placementFile(7), RandomSource::system());
    ASSERT_EQ(picked.size(), 3);
    for (const QString& raw : picked)
        EXPECT_LE(lineNumberOf(raw), 7);
    EXPECT_TRUE(QuestionSelection::placementLines({}, RandomSource::system()).isEmpty());
}
