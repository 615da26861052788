#include "PeakMemory.h"
#include <platform/Defaults.h>
#include <platform/KeyedArchive.h>
#include <platform/PlistValue.h>

#include "RawArchive.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include <functional>

using platform::KeyedArchive;

using rawarchive::archiveOf;
using rawarchive::cls;
using rawarchive::uid;

namespace {

QByteArray readData(const char* name)
{
    return rawarchive::testData(QString::fromLatin1(name));
}

}  // namespace

TEST(KeyedArchive, DecodesTheHandWrittenReferenceArchives)
{
    for (const char* file : {"progress-levels.bplist"}) {
        SCOPED_TRACE(file);
        const auto root = KeyedArchive::decode(readData(file));
        ASSERT_TRUE(root.has_value());
        const QVariantMap levels = root->toMap();
        ASSERT_EQ(levels.keys(), (QStringList{"Easy", "Hard", "Medium"}));
        const QVariantList easy = levels["Easy"].toList();
        ASSERT_EQ(easy.size(), 5);
        EXPECT_EQ(easy[0].toFloat(), 93.33333587646484f);
        EXPECT_EQ(easy[1].toFloat(), 66.66666412353516f);
        EXPECT_EQ(easy[4].toFloat(), 0.0f);
        EXPECT_EQ(levels["Medium"].toList()[2].toFloat(), 80.0f);
        EXPECT_EQ(levels["Hard"].toList(), (QVariantList{0.0, 0.0, 0.0, 0.0, 0.0}));
    }
    const auto welcome = KeyedArchive::decode(readData("welcome-false.bplist"));
    ASSERT_TRUE(welcome.has_value());
    EXPECT_EQ(welcome->metaType().id(), QMetaType::Bool);
    EXPECT_FALSE(welcome->toBool());
}

TEST(KeyedArchive, EncodesTheArchiveLayout)
{
    const QByteArray data = KeyedArchive::encode(QVariantMap{{"Easy", QVariantList{10.5f, 0.0f}}});
    ASSERT_TRUE(data.startsWith("bplist00"));
    const QVariantMap raw = platform::plist::parse(data)->toMap();
    EXPECT_EQ(raw["$archiver"].toString(), "NSKeyedArchiver");
    EXPECT_EQ(raw["$version"].toLongLong(), 100000);
    const QVariantList objects = raw["$objects"].toList();
    ASSERT_FALSE(objects.isEmpty());
    EXPECT_EQ(objects[0].toString(), "$null");
    QStringList classNames;
    for (const QVariant& o : objects)
        if (o.toMap().contains("$classname"))
            classNames << o.toMap()["$classname"].toString();
    classNames.sort();
    EXPECT_EQ(classNames, (QStringList{"NSArray", "NSDictionary"}));
}

TEST(KeyedArchive, RoundTripsEveryValueKind)
{
    const QVariantMap value{
        {"text", QStringLiteral("Grüße §")},
        {"number", qint64(-12)},
        {"real", 0.25},
        {"flag", true},
        {"data", QByteArray("\x00\xff", 2)},
        {"list", QVariantList{QStringLiteral("a"), QVariantMap{{"nested", QVariantList{}}}}},
        {"empty", QVariantMap{}},
    };
    const auto back = KeyedArchive::decode(KeyedArchive::encode(value));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->toMap(), value);
}

// Damaged and hostile input never crashes and never decodes to something half-read.
TEST(KeyedArchive, RefusesDamagedInput)
{
    QVariantList deepObjects{"$null"};
    for (int i = 1; i <= 200; ++i)
        deepObjects.append(QVariantMap{{"NS.objects", QVariantList{uid(i + 1)}}, {"$class", uid(0)}});
    // Every array refers to the class entry placed last.
    const qint64 deepClass = deepObjects.size() + 1;
    for (int i = 1; i <= 200; ++i) {
        QVariantMap m = deepObjects[i].toMap();
        m["$class"] = uid(deepClass);
        deepObjects[i] = m;
    }
    deepObjects.append(QStringLiteral("leaf"));
    deepObjects.append(cls("NSArray"));

    // 30 arrays, each holding the next one twice: a small file whose full expansion is 2^30 nodes.
    QVariantList bomb{"$null"};
    for (int i = 1; i <= 30; ++i)
        bomb.append(QVariantMap{{"NS.objects", QVariantList{uid(i + 1), uid(i + 1)}}, {"$class", uid(32)}});
    bomb.append(QStringLiteral("x"));
    bomb.append(cls("NSArray"));

    QByteArray random(512, Qt::Uninitialized);
    QRandomGenerator gen(7);
    for (char& c : random)
        c = char(gen.bounded(256));

    struct Row {
        const char* name;
        QByteArray data;
    };
    const Row rows[] = {
        {"empty", QByteArray()},
        {"random bytes", random},
        {"random bytes after the magic", "bplist00" + random},
        {"truncated archive", readData("progress-levels.bplist").left(200)},
        {"not a dictionary", platform::plist::toBinary(QVariantList{1, 2})},
        {"no objects", platform::plist::toBinary(QVariantMap{{"$top", QVariantMap{{"root", uid(1)}}}})},
        {"root index out of range", archiveOf({"$null", "a"}, uid(9))},
        {"root is not a reference", archiveOf({"$null", "a"}, QVariant(1))},
        {"root is nil", archiveOf({"$null", "a"}, uid(0))},
        {"member index out of range",
         archiveOf({"$null", QVariantMap{{"NS.objects", QVariantList{uid(99)}}, {"$class", uid(2)}}, cls("NSArray")})},
        {"class index out of range",
         archiveOf({"$null", QVariantMap{{"NS.objects", QVariantList{}}, {"$class", uid(50)}}})},
        {"unknown class",
         archiveOf({"$null", QVariantMap{{"NS.objects", QVariantList{}}, {"$class", uid(2)}}, cls("NSWindow")})},
        {"keys and values of different counts",
         archiveOf({"$null",
                    QVariantMap{{"NS.keys", QVariantList{uid(3)}}, {"NS.objects", QVariantList{}}, {"$class", uid(2)}},
                    cls("NSDictionary"), "k"})},
        {"dictionary key that is not text",
         archiveOf(
             {"$null",
              QVariantMap{{"NS.keys", QVariantList{uid(3)}}, {"NS.objects", QVariantList{uid(3)}}, {"$class", uid(2)}},
              cls("NSDictionary"), qint64(5)})},
        {"cycle",
         archiveOf({"$null", QVariantMap{{"NS.objects", QVariantList{uid(1)}}, {"$class", uid(2)}}, cls("NSArray")})},
        {"deep nesting", archiveOf(deepObjects)},
        // An object that is a dictionary without a class, one of whose keys holds a NUL byte.
        {"key with a NUL byte",
         QByteArray("bplist00\xd2\x01\x02\x03\x08\x58$objects\x54$top\xa2\x04\x05\x55$null\xd1\x06\x07\x54k\x00"
                    "ey\x10\x01\xd1\x09\x0a\x54root\x80\x01\x08\x0d\x16\x1b\x1e\x24\x27\x2c\x2e\x31\x36\x00"
                    "\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x0b\x00\x00\x00\x00\x00\x00\x00"
                    "\x00\x00\x00\x00\x00\x00\x00\x00\x38",
                    99)},
        {"exponential sharing", archiveOf(bomb)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(KeyedArchive::decode(row.data).has_value());
    }
}

TEST(KeyedArchive, BoundsTheNumberOfObjects)
{
    QVariantList objects{"$null", QVariantMap{{"NS.objects", QVariantList{}}, {"$class", uid(2)}}, cls("NSArray")};
    for (int i = 0; i < 300; ++i)
        objects.append(qint64(i));
    const QByteArray data = archiveOf(objects);
    EXPECT_TRUE(KeyedArchive::decode(data).has_value());
    KeyedArchive::Limits tight;
    tight.maxObjects = 100;
    EXPECT_FALSE(KeyedArchive::decode(data, tight).has_value());
}

namespace {

QByteArray bigEndian(quint64 v, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xff));
    return out;
}

// A binary property list of these raw objects, the first one the top, with 8-byte offsets and 1-byte
// references. `offsets` may change the offset table (given the table's and the file's size). The
// trailer's unused fifth byte is `trailerByte`.
QByteArray rawPlist(const QList<QByteArray>& objects,
                    const std::function<void(QList<quint64>&, quint64 table, quint64 size)>& offsets = {},
                    char trailerByte = 0)
{
    QByteArray out("bplist00");
    QList<quint64> table;
    for (const QByteArray& object : objects) {
        table.append(quint64(out.size()));
        out += object;
    }
    const quint64 tableOffset = quint64(out.size());
    const quint64 size = tableOffset + 8 * quint64(objects.size()) + 32;
    if (offsets)
        offsets(table, tableOffset, size);
    for (quint64 offset : table)
        out += bigEndian(offset, 8);
    out += QByteArray(5, '\0') + trailerByte + char(8) + char(1);
    out += bigEndian(quint64(objects.size()), 8) + bigEndian(0, 8) + bigEndian(tableOffset, 8);
    return out;
}

// {"k": value}
QByteArray dictionaryOf(const QByteArray& value,
                        const std::function<void(QList<quint64>&, quint64, quint64)>& offsets = {},
                        char trailerByte = 0)
{
    return rawPlist({QByteArray("\xd1\x01\x02", 3), QByteArray("\x51k", 2), value}, offsets, trailerByte);
}

// One 256 KiB data object shared through six levels of 14-entry arrays, under "levels": 262 KB of file
// that would expand to 14^6 copies.
QByteArray sharedReferenceBomb()
{
    QList<QByteArray> objects;
    objects.append(QByteArray("\xd1\x01\x02", 3));  // the root dictionary
    objects.append(QByteArray("\x56levels", 7));
    objects.append(QByteArray("\xae", 1) + QByteArray(14, char(3)));  // level 6 refers to level 5 ...
    for (int level = 5; level >= 1; --level)
        objects.append(QByteArray("\xae", 1) + QByteArray(14, char(objects.size() + 1)));
    objects.append(QByteArray("\x4f\x12", 2) + bigEndian(256 * 1024, 4) + QByteArray(256 * 1024, 'x'));
    return rawPlist(objects);
}

}  // namespace

// Each length and offset that points outside where it may: the object data, or the file itself.
TEST(BinaryPropertyList, RefusesLengthsAndOffsetsOutsideTheirPlace)
{
    ASSERT_EQ(platform::plist::parseBinary(dictionaryOf("\x09")), QVariant(QVariantMap{{"k", true}}));

    const auto pointAt = [](std::function<quint64(quint64 table, quint64 size)> where) {
        return [where](QList<quint64>& offsets, quint64 table, quint64 size) { offsets[2] = where(table, size); };
    };
    struct Row {
        const char* name;
        QByteArray file;
    };
    const Row rows[] = {
        // 40 bytes of text from a 2-byte string: the rest would be read from the offset table and trailer.
        {"string running past the object data", dictionaryOf(QByteArray("\x5f\x10\x28"
                                                                        "ab",
                                                                        5))},
        // 15 MiB: under the bound on the bytes made, far past the file.
        {"data running past the end of the file", dictionaryOf(QByteArray("\x4f\x12", 2) + bigEndian(15 << 20, 4))},
        {"text running past the end of the file", dictionaryOf(QByteArray("\x6f\x12", 2) + bigEndian(3 << 20, 4))},
        // The last byte of the first table entry is 0x08, the marker of false.
        {"offset into the offset table",
         dictionaryOf("\x09", pointAt([](quint64 table, quint64) { return table + 7; }))},
        // The trailer's unused byte holds 0x09, the marker of true.
        {"offset into the trailer",
         dictionaryOf("\x08", pointAt([](quint64, quint64 size) { return size - 32 + 5; }), '\x09')},
        {"offset past the end",
         dictionaryOf("\x09", pointAt([](quint64, quint64 size) { return size + (1ULL << 40); }))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(platform::plist::parseBinary(row.file).has_value());
    }
}

// A small file that shares one large object many times is refused without growing: the bytes made are
// counted at every reference.
TEST(BinaryPropertyList, RefusesAFileThatSharesOneLargeObjectEverywhere)
{
    const QByteArray bomb = sharedReferenceBomb();
    EXPECT_LT(bomb.size(), 270'000);
    const qint64 before = testenv::peakMemoryBytes();
    EXPECT_FALSE(platform::Defaults::readSettings(bomb).has_value());
    EXPECT_FALSE(platform::plist::parseBinary(bomb).has_value());
    EXPECT_TRUE(testenv::grewLessThan(before, 50LL << 20)) << testenv::peakMemoryBytes() - before;

    // The same sharing inside a keyed archive.
    QVariantList objects{"$null"};
    for (int level = 1; level <= 6; ++level)
        objects.append(QVariantMap{{"NS.objects", QVariantList(14, uid(level + 1))}, {"$class", uid(8)}});
    objects.append(QByteArray(256 * 1024, 'x'));
    objects.append(cls("NSArray"));
    EXPECT_FALSE(KeyedArchive::decode(archiveOf(objects)).has_value());
    EXPECT_TRUE(testenv::grewLessThan(before, 50LL << 20)) << testenv::peakMemoryBytes() - before;
}

// A NUL character in an XML property list, raw or as a reference, makes the file unreadable, never a crash.
TEST(XmlPropertyList, ANulCharacterMakesTheFileUnreadable)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    const QByteArray tail = "<key>E_music_isMuted</key><false/></dict></plist>\n";
    const QByteArray good = head + tail;
    ASSERT_TRUE(platform::Defaults::readSettings(good).has_value());
    for (const QByteArray& key :
         {QByteArray("<key>lev\0els</key><true/>", 26), QByteArray("<key>lev&#0;els</key><true/>"),
          QByteArray("<key>levels</key><string>a&#x000;b</string>")}) {
        SCOPED_TRACE(QString::fromLatin1(key.toPercentEncoding()).toStdString());
        EXPECT_FALSE(platform::Defaults::readSettings(head + key + tail).has_value());
    }
}

// UIDs far outside the object list: reading one would fault at once if any check were missing.
TEST(KeyedArchive, RefusesEveryUidOutOfRange)
{
    const qint64 far = qint64(1) << 40;
    struct Row {
        const char* name;
        QByteArray data;
    };
    const Row rows[] = {
        {"root", archiveOf({"$null", "a"}, uid(far))},
        {"member",
         archiveOf({"$null", QVariantMap{{"NS.objects", QVariantList{uid(far)}}, {"$class", uid(2)}}, cls("NSArray")})},
        {"class", archiveOf({"$null", QVariantMap{{"NS.objects", QVariantList{}}, {"$class", uid(far)}}})},
        {"dictionary key",
         archiveOf({"$null",
                    QVariantMap{
                        {"NS.keys", QVariantList{uid(far)}}, {"NS.objects", QVariantList{uid(3)}}, {"$class", uid(2)}},
                    cls("NSDictionary"), "v"})},
        {"link base",
         archiveOf({"$null", QVariantMap{{"NS.relative", uid(3)}, {"NS.base", uid(far)}, {"$class", uid(2)}},
                    cls("NSURL"), "a"})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(KeyedArchive::decode(row.data).has_value());
    }
}

namespace {

QByteArray xmlSettings(const QByteArray& value)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>k</key>" + value +
           "</dict></plist>\n";
}

QByteArray nestedArrays(int depth, const QByteArray& inside = "<true/>")
{
    return QByteArray("<array>").repeated(depth) + inside + QByteArray("</array>").repeated(depth);
}

}  // namespace

// The library parses and frees XML recursively: a file nested deeper than any settings file is refused
// before the library sees it, quickly, instead of overflowing the stack. Markup that nests nothing
// (comments, CDATA, declarations, empty elements, quoted '>') does not count.
TEST(XmlPropertyList, DeepNestingMakesTheFileUnreadable)
{
    const QByteArray deep = xmlSettings(nestedArrays(175'000));
    EXPECT_GT(deep.size(), 2'500'000);
    EXPECT_FALSE(platform::Defaults::readSettings(deep).has_value());
    EXPECT_FALSE(platform::plist::parse(deep).has_value());
    EXPECT_FALSE(platform::Defaults::readSettings(xmlSettings(nestedArrays(300))).has_value());
    EXPECT_FALSE(platform::Defaults::readSettings(xmlSettings("</array></array>" + nestedArrays(300))).has_value());

    const struct {
        const char* name;
        QByteArray value;
    } readable[] = {
        {"nested up to the bound", nestedArrays(127)},
        {"many empty elements side by side", "<array>" + QByteArray("<true/>").repeated(5000) + "</array>"},
        {"elements in a comment", "<!-- " + QByteArray("<array>").repeated(1000) + " --><true/>"},
        {"elements in CDATA", "<string><![CDATA[" + QByteArray("<dict>").repeated(1000) + "]]></string>"},
        {"a '>' in a quoted attribute", "<array a=\"/>\">" + nestedArrays(120) + "</array>"},
    };
    for (const auto& row : readable) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(platform::Defaults::readSettings(xmlSettings(row.value)).has_value());
    }
}
