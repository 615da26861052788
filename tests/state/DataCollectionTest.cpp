#include "RawArchive.h"
#include "TestEnv.h"

#include "state/DataCollection.h"

#include <platform/Defaults.h>
#include <platform/KeyedArchive.h>
#include <platform/NotificationCenter.h>
#include <platform/PlistValue.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <limits>

using namespace wm;

namespace {

using Levels = QMap<QString, QList<float>>;

const QList<float> kZeros(5, 0.0f);

Levels zeros()
{
    return {{"Easy", kZeros}, {"Medium", kZeros}, {"Hard", kZeros}};
}

QByteArray readData(const char* name)
{
    return rawarchive::testData(QString::fromLatin1(name));
}

using rawarchive::archiveOf;
using rawarchive::uid;

}  // namespace

TEST(DataCollection, BeforeLoadOnlyThePlaceholderExists)
{
    const auto& store = DataCollection::instance();
    EXPECT_EQ(store.levels, (Levels{{QString(), {0.0f}}}));
    EXPECT_FALSE(store.levels.contains("Easy"));
    EXPECT_FALSE(store.showWelcomeScrene);
}

TEST(DataCollection, FirstLaunchGivesThreeModesOfZerosAndTheWelcomeScene)
{
    QObject owner;
    bool postedAfterLoad = false;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, "startScene", [&](const platform::Notification&) {
        postedAfterLoad = DataCollection::instance().showWelcomeScrene && DataCollection::instance().levels == zeros();
    });
    DataCollection::instance().load();
    EXPECT_TRUE(postedAfterLoad);
    EXPECT_EQ(DataCollection::instance().levels, zeros());
    EXPECT_TRUE(DataCollection::instance().showWelcomeScrene);
}

TEST(DataCollection, OnlyTheWelcomeOptionStored)
{
    platform::Defaults::standard().set("showWelcomeScrene", readData("welcome-false.bplist"));
    DataCollection::instance().load();
    EXPECT_FALSE(DataCollection::instance().showWelcomeScrene);
    EXPECT_EQ(DataCollection::instance().levels, zeros());
}

TEST(DataCollection, ReadsTheReferenceArchive)
{
    platform::Defaults::standard().set("levels", readData("progress-levels.bplist"));
    DataCollection::instance().load();
    const Levels& levels = DataCollection::instance().levels;
    EXPECT_EQ(levels["Easy"], (QList<float>{93.33333587646484f, 66.66666412353516f, 0, 0, 0}));
    EXPECT_EQ(levels["Medium"], (QList<float>{0, 0, 80.0f, 0, 0}));
    EXPECT_EQ(levels["Hard"], kZeros);
    EXPECT_TRUE(DataCollection::instance().showWelcomeScrene);
}

TESTENV_CHILD(progress_writer)
{
    auto& store = DataCollection::instance();
    store.load();
    store.levels["Medium"][2] = 80.0f;
    store.levels["Hard"][4] = 33.333332f;
    store.showWelcomeScrene = false;
    store.save();
    return 0;
}

TESTENV_CHILD(progress_saver_loop)
{
    auto& store = DataCollection::instance();
    store.load();
    for (int i = 0;; ++i) {
        store.levels["Easy"][i % 5] = float(i % 101);
        store.save();
    }
}

TEST(DataCollection, RoundTripAcrossTwoProcesses)
{
    ASSERT_EQ(testenv::runChild("progress_writer").exitCode, 0);
    auto& store = DataCollection::instance();
    store.load();
    Levels expected = zeros();
    expected["Medium"][2] = 80.0f;
    expected["Hard"][4] = 33.333332f;
    EXPECT_EQ(store.levels, expected);
    EXPECT_FALSE(store.showWelcomeScrene);
}

TEST(DataCollection, SaveWritesTheFileAtOnce)
{
    auto& store = DataCollection::instance();
    store.load();
    store.levels["Easy"][0] = 100.0f;
    store.save();
    platform::Defaults fresh(platform::Defaults::standard().filePath());
    const auto levels = platform::KeyedArchive::decode(fresh.object("levels").value_or(QVariant()).toByteArray());
    ASSERT_TRUE(levels.has_value());
    EXPECT_EQ(levels->toMap()["Easy"].toList().value(0).toFloat(), 100.0f);
}

// A save interrupted by SIGKILL leaves the old or the new file, never a broken one.
TEST(DataCollection, AKilledSaveNeverLeavesABrokenFile)
{
    const QString path = platform::Defaults::standard().filePath();
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--testenv-child", "progress_saver_loop"});
        ASSERT_TRUE(child.waitForStarted());
        QThread::msleep(150 + 37 * round);
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto root = platform::plist::parse(file.readAll());
        ASSERT_TRUE(root.has_value());
        const auto levels = platform::KeyedArchive::decode(root->toMap().value("levels").toByteArray());
        ASSERT_TRUE(levels.has_value());
        EXPECT_EQ(levels->toMap()["Easy"].toList().size(), 5);
    }
}

TEST(DataCollection, DamagedValuesAreRepaired)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QByteArray random(300, Qt::Uninitialized);
    QRandomGenerator gen(11);
    for (char& c : random)
        c = char(gen.bounded(256));

    // A cycle: the dictionary's value is the dictionary itself.
    const QVariantList cyclic{
        "$null",
        QVariantMap{{"NS.keys", QVariantList{uid(2)}}, {"NS.objects", QVariantList{uid(1)}}, {"$class", uid(3)}},
        "Easy", QVariantMap{{"$classname", "NSDictionary"}, {"$classes", QVariantList{"NSDictionary", "NSObject"}}}};
    QVariantList deep{"$null"};
    for (int i = 1; i <= 150; ++i)
        deep.append(QVariantMap{{"NS.objects", QVariantList{uid(i + 1)}}, {"$class", uid(152)}});
    deep.append(qint64(1));
    deep.append(QVariantMap{{"$classname", "NSArray"}, {"$classes", QVariantList{"NSArray", "NSObject"}}});

    auto levelsArchive = [](const QVariantMap& m) { return platform::KeyedArchive::encode(m); };
    const QVariantList five{10.0, 20.0, 30.0, 40.0, 50.0};

    struct Row {
        const char* name;
        QVariant levels;   // what is stored under "levels"
        QVariant welcome;  // what is stored under "showWelcomeScrene"; invalid: nothing
        Levels expected;
        bool expectedWelcome;
    };
    Levels keptEasy = zeros();
    keptEasy["Easy"] = {10, 20, 30, 40, 50};
    Levels fourSix = zeros();
    fourSix["Easy"] = {10, 20, 30, 40, 0};
    fourSix["Medium"] = {10, 20, 30, 40, 50};
    Levels texts = zeros();
    texts["Easy"] = {0, 20, 0, 40, 50};
    Levels clamped = zeros();
    clamped["Easy"] = {0, 0, 0, 100, 0};
    Levels extraMode = keptEasy;
    extraMode["Bonus"] = {1, 0, 0, 0, 0};

    const std::vector<Row> rows = {
        {"random bytes", QVariant(random), QVariant(random), zeros(), true},
        {"not data at all", QVariant(qint64(5)), QVariant(QStringLiteral("yes")), zeros(), true},
        {"wrong root type", QVariant(platform::KeyedArchive::encode(QVariantList{1, 2})),
         QVariant(platform::KeyedArchive::encode(QVariantList{})), zeros(), true},
        {"missing modes", QVariant(levelsArchive({{"Easy", five}})), QVariant(), keptEasy, true},
        {"four or six values",
         QVariant(levelsArchive({{"Easy", QVariantList{10.0, 20.0, 30.0, 40.0}},
                                 {"Medium", QVariantList{10.0, 20.0, 30.0, 40.0, 50.0, 60.0}}})),
         QVariant(), fourSix, true},
        {"text entries", QVariant(levelsArchive({{"Easy", QVariantList{"ten", 20.0, QVariantList{}, 40.0, 50.0}}})),
         QVariant(), texts, true},
        {"not finite and out of range",
         QVariant(levelsArchive(
             {{"Easy", QVariantList{double(nan), -5.0, std::numeric_limits<double>::infinity(), 250.0, -0.0}}})),
         QVariant(), clamped, true},
        {"a mode that is not an array", QVariant(levelsArchive({{"Easy", five}, {"Hard", "oops"}})), QVariant(),
         keptEasy, true},
        {"other modes are kept", QVariant(levelsArchive({{"Easy", five}, {"Bonus", QVariantList{1.0}}})), QVariant(),
         extraMode, true},
        {"index out of range", QVariant(archiveOf({"$null", QVariantMap{{"NS.keys", QVariantList{uid(7)}}}})),
         QVariant(), zeros(), true},
        {"cycle", QVariant(archiveOf(cyclic)), QVariant(), zeros(), true},
        {"deep nesting", QVariant(archiveOf(deep)), QVariant(), zeros(), true},
        // A well-formed file whose one array claims 2^63 - 1 members.
        {"huge counts",
         QVariant(QByteArray("bplist00\xaf\x13\x7f\xff\xff\xff\xff\xff\xff\xff\x08\x00\x00\x00\x00\x00\x00\x01\x01"
                             "\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                             "\x00\x00\x12",
                             51)),
         QVariant(), zeros(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto& defaults = platform::Defaults::standard();
        defaults.remove("levels");
        defaults.remove("showWelcomeScrene");
        if (row.levels.isValid())
            defaults.set("levels", row.levels);
        if (row.welcome.isValid())
            defaults.set("showWelcomeScrene", row.welcome);
        auto& store = DataCollection::instance();
        store.load();
        EXPECT_EQ(store.levels, row.expected);
        EXPECT_EQ(store.showWelcomeScrene, row.expectedWelcome);

        // The next save replaces the bad value with a readable one.
        store.save();
        store.levels.clear();
        store.load();
        EXPECT_EQ(store.levels, row.expected);
    }
}
