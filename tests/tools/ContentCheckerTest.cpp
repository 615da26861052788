/*
 * Checks that the content checker accepts good question files and reports the right code for each
 * kind of damage. Content writes a complete passing folder; a Row's spoil function then damages it
 * on disk, and check() runs a new checker over the result, whose findings, error count and summary
 * the tests inspect. Because the starting content yields no findings, what a test sees comes from
 * its own change. The last tests pin down how sentences are compared, which placement field is
 * ignored and how a finding is worded.
 */
#include "ContentFixture.h"

#include "ContentChecker.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

using Code = ContentChecker::Code;

// Four content files that pass: every kind in every class, fifty placement lines.
QStringList modeLines()
{
    // Five classes of six lines make 30 lines. FindingsNameFileAndLine and the 51-line class count
    // on that number, so adding a line here means changing both.
    QStringList lines;
    for (int c = 1; c <= 5; ++c) {
        const QString key = QStringLiteral("class%1").arg(c);
        lines << fields({key, "Pick one", "yes", "no", "maybe", "never"})
              << fields({key, "Pick again", "yes", "no", "maybe", "never", "Because."})
              << fields({key, "What is it?", "a cat", "a dog", "a cow", "a hen", "", "cat"})
              << fields({key, "Which one?", "a cat", "a dog", "a cow", "a hen", "", "cat", "dog", "p1", "p2"})
              << typedLine(key, "Name it", "cat||a cat")
              << sentenceLine(key, "Build it", "is||She||happy", "She is happy||Is she happy");
    }
    return lines;
}

QStringList placementLines()
{
    QStringList lines;
    // Fifty lines form five blocks of ten. The rows with 49 and 51 lines show that both a shorter
    // and a longer file are errors.
    for (int p = 1; p <= 50; ++p)
        lines << fields({"b", QStringLiteral("Q%1").arg(p), "yes", "no", "maybe", "never"});
    return lines;
}

class Content {
public:
    Content()
    {
        // These are the picture names used in modeLines(). Without the files the good content
        // would itself raise pictureMissing.
        for (const char* picture : {"cat", "dog", "p1", "p2"})
            folder.addPicture(picture);
        for (const char* mode : {"Easy.txt", "Medium.txt", "Hard.txt"})
            folder.writeLines(mode, modeLines());
        folder.writeLines("FirstTest.txt", placementLines());
    }

    // The folder is read anew on each call, so files must be rewritten before check(), not after
    // it.
    ContentChecker check() const
    {
        ContentChecker checker(folder.resources());
        checker.checkAll();
        return checker;
    }

    ContentFolder folder;
};

// spoil takes a const folder because the tests keep Content const: the files on disk change, not
// the object.
struct Row {
    const char* name;
    std::function<void(const ContentFolder&)> spoil;
    Code code;
};

QStringList with(QStringList lines, const QString& extra)
{
    lines.append(extra);
    return lines;
}

// Spoils Easy.txt with one more line.
std::function<void(const ContentFolder&)> addToEasy(const QString& line)
{
    // The line is captured by value, since errorRows() keeps these functions in a static table
    // long after the arguments are gone.
    return [line](const ContentFolder& f) { f.writeLines("Easy.txt", with(modeLines(), line)); };
}

std::function<void(const ContentFolder&)> writeFile(const QString& name, const QByteArray& bytes)
{
    // Used where the damage lies in the bytes themselves, such as line ends, a byte-order mark or
    // invalid UTF-8, and not in the fields.
    return [name, bytes](const ContentFolder& f) { f.write(name, bytes); };
}

std::function<void(const ContentFolder&)> writePlacement(const QStringList& lines)
{
    return [lines](const ContentFolder& f) { f.writeLines("FirstTest.txt", lines); };
}

QByteArray modeBytes(const QString& lineEnd)
{
    // The separator also follows the last line. "\n" gives a well-formed file, "\r\n" adds
    // carriage returns, and "\n\n" puts an empty line after each question.
    return (modeLines().join(lineEnd) + lineEnd).toUtf8();
}

// A placement file whose block 3 holds only two usable lines.
QStringList thinBlock()
{
    QStringList lines = placementLines();
    for (int p = 21; p <= 28; ++p)
        lines[p - 1] = fields({"b", "Q", "a", "b", "c"});
    return lines;
}

// A mode file whose class 5 has only a line of five fields.
QStringList emptyClassFive()
{
    // The filter drops the six class5 lines and keeps 24; the added line has the class5 key but an
    // invalid field count, so the class is named yet has no question.
    return with(modeLines().filter(QRegularExpression("^class[1-4]")), fields({"class5", "Q", "a", "b", "c"}));
}

const std::vector<Row>& errorRows()
{
    // Some rows depend on exact bytes. In the UTF-8 row, A7 stands alone, which is a stray
    // continuation byte and so invalid. The NUL is appended as QChar(0) because a QString built
    // from a plain literal would end at it. The nine-word row is one above the longest sentence
    // accepted in SentencesJudgedAsTheProgramJudges.
    static const std::vector<Row> rows = {
        {"missing file", [](const ContentFolder& f) { QFile::remove(f.resources() + "/Hard.txt"); }, Code::missingFile},
        {"bad UTF-8", writeFile("Easy.txt", "class1\xA7Q\xA7r\xA7w\xA7x\xA7y\n"), Code::badUtf8},
        {"carriage return", writeFile("Easy.txt", modeBytes("\r\n")), Code::carriageReturn},
        {"NUL inside a field", addToEasy(fields({"class1", QString("Q") + QChar(0), "a", "b", "c", "d"})),
         Code::controlCharacter},
        {"tab inside a field", addToEasy(fields({"class1", "Q", "a\tb", "b", "c", "d"})), Code::controlCharacter},
        {"escape inside a field", addToEasy(fields({"class1", "Q", "a", "b\x1b", "c", "d"})), Code::controlCharacter},
        {"byte-order mark", writeFile("Medium.txt", "\xEF\xBB\xBF" + modeBytes("\n")), Code::byteOrderMark},
        {"field count", addToEasy(fields({"class1", "Q", "a", "b", "c"})), Code::fieldCount},
        {"empty question", addToEasy(fields({"class1", "", "a", "b", "c", "d"})), Code::emptyQuestion},
        {"empty choice", addToEasy(fields({"class1", "Q", "a", "", "c", "d"})), Code::emptyChoice},
        {"duplicate choice", addToEasy(fields({"class1", "Q", "a", "b", "a", "d"})), Code::duplicateChoice},
        {"blank at the edge", addToEasy(fields({"class1", "Q", "a ", "b", "c", "d"})), Code::blankEdge},
        {"empty expected answer", addToEasy(typedLine("class1", "Q", "")), Code::emptyExpected},
        {"empty form", addToEasy(typedLine("class1", "Q", "cat||")), Code::emptyForm},
        {"empty word", addToEasy(sentenceLine("class1", "Q", "She||||happy", "She happy")), Code::emptyWord},
        {"fewer than two words", addToEasy(sentenceLine("class1", "Q", "She||", "She")), Code::fewWords},
        {"nine words", addToEasy(sentenceLine("class1", "Q", "a||b||c||d||e||f||g||h||i", "a b c d e f g h i")),
         Code::manyWords},
        {"form not made of the words", addToEasy(sentenceLine("class1", "Q", "She||is||happy", "She is sad")),
         Code::formWords},
        {"form with a comma not made of the words",
         addToEasy(sentenceLine("class1", "Q", "She||is||happy", "Happy, she is sad.")), Code::formWords},
        {"form using a word twice", addToEasy(sentenceLine("class1", "Q", "She||is||happy", "She is is")),
         Code::formWords},
        {"picture name with bars", addToEasy(fields({"class1", "Q", "a", "b", "c", "d", "", "cat||dog"})),
         Code::pictureBars},
        {"picture without a file", addToEasy(typedLine("class1", "Q", "zebra", "zebra")), Code::pictureMissing},
        {"class without a usable line", [](const ContentFolder& f) { f.writeLines("Hard.txt", emptyClassFive()); },
         Code::emptyClass},
        {"placement file of 49 lines", writePlacement(placementLines().mid(0, 49)), Code::placementLineCount},
        {"placement file of 51 lines", writePlacement(with(placementLines(), placementLines()[0])),
         Code::placementLineCount},
        {"placement block with two usable lines", writePlacement(thinBlock()), Code::placementBlock},
        {"empty line inside", writeFile("Easy.txt", modeBytes("\n\n")), Code::emptyLine},
        {"two line feeds at the end", writeFile("Medium.txt", modeBytes("\n") + "\n"), Code::emptyLine},
    };
    return rows;
}

}  // namespace

TEST(ContentChecker, GoodContentPasses)
{
    const Content content;
    const ContentChecker checker = content.check();
    // Warnings fail this test too, as each finding is reported and not just the errors; its
    // formatted text then shows in the test output.
    for (const auto& finding : checker.findings())
        ADD_FAILURE() << finding.format().toStdString();
    EXPECT_EQ(checker.errorCount(), 0);
    EXPECT_TRUE(checker.summary().contains(
        "  Easy.txt class3: 6 questions (drag 1, fouranswer 2, fourimage 1, input 1, oneforfour 1)"))
        << checker.summary().join('\n').toStdString();
    EXPECT_TRUE(checker.summary().contains("  FirstTest.txt block 5: 10 questions (fouranswer 10)"));
}

TEST(ContentChecker, RejectsEachError)
{
    for (const Row& row : errorRows()) {
        SCOPED_TRACE(row.name);
        // A new Content for each row keeps one row's damage out of the next. Other findings may
        // appear beside the expected one, since one bad line can break several rules.
        const Content content;
        row.spoil(content.folder);
        const ContentChecker checker = content.check();
        EXPECT_TRUE(checker.hasFinding(row.code));
        EXPECT_GT(checker.errorCount(), 0);
    }
}

TEST(ContentChecker, WarningsAloneDoNotFail)
{
    const std::vector<Row> rows = {
        {"unkeyed line", addToEasy(choiceLine("Class1", "Q")), Code::unkeyedLine},
        {"class of 51 lines",
         [](const ContentFolder& f) {
             QStringList lines = modeLines();
             // class2 already has six lines, so 45 more make 51, enough for the large-class
             // warning.
             for (int i = 0; i < 45; ++i)
                 lines << choiceLine("class2", QStringLiteral("More %1").arg(i));
             f.writeLines("Easy.txt", lines);
         },
         Code::largeClass},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Content content;
        row.spoil(content.folder);
        const ContentChecker checker = content.check();
        EXPECT_EQ(checker.errorCount(), 0);
        EXPECT_TRUE(checker.hasFinding(row.code));
    }
}

TEST(ContentChecker, SentencesJudgedAsTheProgramJudges)
{
    // None of these lines may raise a finding. Case and punctuation are ignored on both sides: the
    // word "happy?" fits the form "Is she happy", and "happy" fits "Is she happy?". Word order is
    // free, and eight words are still allowed.
    const QStringList lines = {
        sentenceLine("class1", "Eight words", "we||visit||our||grandparents||on||Sundays||every||week",
                     "We visit our grandparents on Sundays every week"),
        sentenceLine("class1", "Mark on a word", "is||she||happy?", "Is she happy?||Is she happy||She is happy?"),
        sentenceLine("class1", "Mark in the form only", "is||she||happy", "Is she happy?"),
        sentenceLine("class1", "Comma in the form only", "I'd||time||if||help||I||had||you",
                     "If I had time, I'd help you.||I'd help you if I had time."),
        sentenceLine("class1", "Comma on a word", "time,||if||I||had||I'd||help||you", "If I had time, I'd help you."),
    };
    const Content content;
    content.folder.writeLines("Easy.txt", modeLines() + lines);
    const ContentChecker checker = content.check();
    for (const auto& finding : checker.findings())
        ADD_FAILURE() << finding.format().toStdString();
}

TEST(ContentChecker, PlacementFieldZeroIsNotRead)
{
    const Content content;
    QStringList lines = placementLines();
    // An empty key and one with blanks at its edges would be suspect in a field that is read; in
    // the first field of a placement line they must pass without even a warning.
    lines[0] = fields({"", "Q", "a", "b", "c", "d"});
    lines[1] = fields({" anything ", "Q", "a", "b", "c", "d"});
    content.folder.writeLines("FirstTest.txt", lines);
    EXPECT_TRUE(content.check().findings().isEmpty());
}

TEST(ContentChecker, FindingsNameFileAndLine)
{
    const Content content;
    content.folder.writeLines("Easy.txt", with(modeLines(), fields({"class1", "Q", "a", "b", "c"})));
    const ContentChecker checker = content.check();
    // ASSERT stops the test here if the count is wrong, so that findings()[0] below exists. Lines
    // are counted from 1: after the 30 good lines the added one is 31.
    ASSERT_EQ(checker.findings().size(), 1);
    EXPECT_EQ(checker.findings()[0].format(), "Easy.txt:31: error: 5 fields: a question has 4, 6, 7, 8 or 11");
}

// A sentence of 150,000 words and a short one of repeated words are checked at once: the words are
// compared as multisets, without recursion or backtracking.
TEST(ContentChecker, LongAndRepetitiveSentencesAreCheckedLinearly)
{
    QStringList many;
    // The remainder gives 1,000 different words, each 150 times, so the comparison has to count
    // repeats and not just look words up.
    for (int i = 0; i < 150'000; ++i)
        many << QStringLiteral("w%1").arg(i % 1000);
    QStringList reversed = many;
    std::reverse(reversed.begin(), reversed.end());
    QStringList repeated(40, QStringLiteral("la"));
    QStringList almost = repeated;
    almost.last() = QStringLiteral("lb");
    struct Case {
        const char* name;
        QString line;
        bool matches;
    };
    // The reversed sentence ends in "w0", so adding "x" turns one word into "w0x", which is not
    // among the given words.
    const Case cases[] = {
        {"150,000 words", sentenceLine("class1", "Q", many.join("||"), reversed.join(' ')), true},
        {"150,000 words, one changed", sentenceLine("class1", "Q", many.join("||"), reversed.join(' ') + "x"), false},
        {"repeated words", sentenceLine("class1", "Q", repeated.join("||"), repeated.join(' ')), true},
        {"repeated words, the last differs", sentenceLine("class1", "Q", repeated.join("||"), almost.join(' ')), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Content content;
        addToEasy(c.line)(content.folder);
        const ContentChecker checker = content.check();
        // Only formWords is compared, because these sentences are also far over the eight-word
        // limit and have other findings in both outcomes.
        EXPECT_EQ(checker.hasFinding(Code::formWords), !c.matches);
    }
}
