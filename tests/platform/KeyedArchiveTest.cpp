#include <platform/KeyedArchive.h>
#include <platform/PlistValue.h>

#include "RawArchive.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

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
