/*
 * Checks how raw bytes become lines: UTF-8 validation, splitting at a separator, and reading a
 * named text file from the bundle's Resources folder. A read either gives all lines or gives none
 * and sets a fault, which tells a file that is too large from one that is missing or badly
 * encoded. The reading tests create a ContentFolder first, because it makes a temporary folder the
 * main bundle.
 */
#include "ContentFixture.h"

#include "engine/ContentFile.h"

#include <gtest/gtest.h>

using namespace wm;

TEST(ContentFile, Utf8Validity)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        bool valid;
    };
    // The invalid rows sit next to the limits of UTF-8. F4 8F BF BF is U+10FFFF, the last code
    // point, and F4 90 80 80 would be U+110000. C0 80 spells U+0000 in two bytes where one is
    // enough, and ED A0 80 would be the surrogate U+D800.
    const std::vector<Row> rows = {
        {"empty", "", true},
        {"ascii", "class1\xC2\xA7Q", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"stray continuation", "a\x80", false},
        {"truncated at end", "a\xC3", false},
        {"truncated inside", "\xE2\x82z", false},
        {"overlong two bytes", "\xC0\x80", false},
        {"overlong three bytes", "\xE0\x80\x80", false},
        {"overlong four bytes", "\xF0\x80\x80\x80", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", false},
        {"latin-1 e acute", "caf\xE9", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ContentFile::isValidUtf8(row.bytes), row.valid);
        // Decoding must agree with the validity check on every row, so bad bytes give no text at
        // all instead of replacement characters.
        EXPECT_EQ(ContentFile::decode(row.bytes).has_value(), row.valid);
    }
}

TEST(ContentFile, SplitKeepsEmptyParts)
{
    struct Row {
        QString text;
        QString separator;
        QStringList parts;
    };
    // A text with n separators gives n + 1 parts, so a final line feed leaves an empty last part
    // and an empty text gives one empty part. Splitting at "\n" leaves the carriage return of a
    // CRLF line in place.
    const std::vector<Row> rows = {
        {"a\nb\n", "\n", {"a", "b", ""}},
        {"", "\n", {""}},
        {"abc", "\n", {"abc"}},
        {"a\n\nb", "\n", {"a", "", "b"}},
        {"a\r\nb\r\n", "\n", {"a\r", "b\r", ""}},
        {"x||y||", "||", {"x", "y", ""}},
        {"x|y", "||", {"x|y"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(ContentFile::split(row.text, row.separator), row.parts);
    }
}

TEST(ContentFile, ReadsBundleResourceByName)
{
    ContentFolder folder;
    // The file starts with a byte order mark, which must not end up in the first class key. The
    // literal is broken after it because "c" is a hexadecimal digit and would be taken into the
    // escape \xBF.
    folder.write("Easy.txt", "\xEF\xBB\xBF"
                             "class1\xC2\xA7Q\nclass2\n");
    const auto lines = ContentFile::read("Easy", "\n");
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (QStringList{QStringLiteral("class1§Q"), "class2", ""}));
}

TEST(ContentFile, MissingOrBadBytesReadAsMissing)
{
    ContentFolder folder;
    folder.write("Hard.txt", "class1\xA7Q\n");  // Latin-1 section sign
    for (const char* name : {"Hard", "Medium"}) {
        SCOPED_TRACE(name);
        // Starts at the other fault, so the check below passes only if read really sets it.
        // "Medium" was never written, while "Hard" exists but is not UTF-8.
        ContentFile::Fault fault = ContentFile::Fault::tooLarge;
        EXPECT_FALSE(ContentFile::read(name, "\n", &fault).has_value());
        EXPECT_EQ(fault, ContentFile::Fault::missingOrNotUtf8);
    }
}

// A content file far larger than any of the course's is refused, without reading it into memory, and
// said to be too large; one of the largest size taken is read.
TEST(ContentFile, AFileAboveEightMebibytesIsRefusedAsTooLarge)
{
    ContentFolder folder;
    const QByteArray line = "class1\xC2\xA7Q\n";
    // The line is 10 bytes long, so 838860 repeats make 8388600 bytes, and 8 line feeds fill up to
    // exactly 8388608. That size is still accepted, and one more byte is refused.
    QByteArray atTheBound = line.repeated((8 << 20) / line.size());
    atTheBound.append(QByteArray((8 << 20) - atTheBound.size(), '\n'));
    folder.write("Easy.txt", atTheBound);
    EXPECT_TRUE(ContentFile::read("Easy", "\n").has_value());
    folder.write("Hard.txt", atTheBound + "\n");
    ContentFile::Fault fault = ContentFile::Fault::missingOrNotUtf8;
    EXPECT_FALSE(ContentFile::read("Hard", "\n", &fault).has_value());
    EXPECT_EQ(fault, ContentFile::Fault::tooLarge);
}
