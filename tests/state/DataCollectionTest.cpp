#include "RawArchive.h"
#include "TestEnv.h"

#include "state/DataCollection.h"

#include <platform/Defaults.h>
#include <platform/KeyedArchive.h>
#include <platform/NotificationCenter.h>
#include <platform/PlistValue.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <limits>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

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
        std::fputs("saved\n", stdout);  // the parent kills this process only once a file exists
        std::fflush(stdout);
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
        // Killed after its first save (the file exists from then on), at a later save each round.
        int saves = 0;
        while (saves <= round * 3) {
            ASSERT_TRUE(child.waitForReadyRead(30000));
            saves += int(child.readAllStandardOutput().count("saved\n"));
        }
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

// A launch and a quit: the progress is read, nothing is changed, the program ends.
TESTENV_CHILD(progress_reader)
{
    auto& store = DataCollection::instance();
    store.load();
    std::printf("medium %g\n", double(store.levels.value("Medium").value(2)));
    return 0;
}

namespace {

// The settings file as written by us, with the reference progress (Medium class 3 at 80).
QByteArray settingsWithProgress()
{
    return platform::plist::toBinary(QVariantMap{{"levels", readData("progress-levels.bplist")}});
}

QByteArray settingsAsXml()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n\t<key>levels</key>\n\t<data>" +
           readData("progress-levels.bplist").toBase64() + "</data>\n</dict>\n</plist>\n";
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList asideFiles(const QString& path)
{
    const QFileInfo info(path);
    return QDir(info.absolutePath())
        .entryList({info.fileName() + ".damaged-*"}, QDir::Files | QDir::System | QDir::Hidden);
}

}  // namespace

// A settings file that cannot be read is never written over: it is moved aside, a link itself and never
// its target, and the console says where it went. A readable one, XML or through a link, keeps the
// progress.
TEST(DataCollection, ADamagedSettingsFileIsMovedAsideAndNeverWrittenOver)
{
    const QString path = platform::Defaults::standard().filePath();
    const QString elsewhere = testenv::root() + "/elsewhere";
    QByteArray random(400, Qt::Uninitialized);
    QRandomGenerator gen(25);
    for (char& c : random)
        c = char(gen.bounded(256));
    const QByteArray sound = settingsWithProgress();

    enum class Kind { File, Link, Folder };
    struct Row {
        const char* name;
        Kind kind;
        QByteArray bytes;  // the file's, or the link target's
        bool readable;
    };
    const Row rows[] = {
        {"truncated by 5 bytes", Kind::File, sound.left(sound.size() - 5), false},
        {"random bytes", Kind::File, random, false},
        {"an XML property list", Kind::File, settingsAsXml(), true},
        {"a link to a readable file", Kind::Link, sound, true},
        {"a link to an unrelated text file", Kind::Link, "Things to buy: milk, eggs.\n", false},
        {"a folder in its place", Kind::Folder, {}, false},
    };
    int round = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
        QDir(elsewhere).removeRecursively();
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QString target = elsewhere + QStringLiteral("/target-%1").arg(++round);
        switch (row.kind) {
        case Kind::File:
            writeFile(path, row.bytes);
            break;
        case Kind::Link:
            writeFile(target, row.bytes);
            ASSERT_TRUE(QFile::link(target, path));
            break;
        case Kind::Folder:
            ASSERT_TRUE(QDir().mkpath(path + "/inside"));
            break;
        }

        const auto result = testenv::runChild("progress_reader");
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_EQ(result.out.trimmed(), row.readable ? QByteArray("medium 80") : QByteArray("medium 0"));

        const QStringList aside = asideFiles(path);
        if (row.kind == Kind::Folder) {
            EXPECT_TRUE(QFileInfo(path + "/inside").isDir());
            EXPECT_TRUE(aside.isEmpty());
        } else if (row.readable) {
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_EQ(readFile(path), row.bytes);  // read in place, through the link when it is one
            EXPECT_EQ(QFileInfo(path).isSymLink(), row.kind == Kind::Link);
        } else {
            ASSERT_EQ(aside.size(), 1);
            const QString asidePath = QFileInfo(path).absolutePath() + u'/' + aside.first();
            EXPECT_EQ(readFile(asidePath), row.bytes);
            EXPECT_EQ(QFileInfo(asidePath).isSymLink(), row.kind == Kind::Link);
            const QString err = QString::fromUtf8(result.err);
            EXPECT_TRUE(err.contains(path) && err.contains(asidePath)) << result.err.constData();
            EXPECT_EQ(err.count(asidePath), 1);
        }
        if (row.kind == Kind::Link) {
            EXPECT_EQ(readFile(target), row.bytes);
        }
    }
}

// Through a link to a readable file, saves go to the link's target and the link stays.
TEST(DataCollection, ASaveThroughALinkWritesItsTarget)
{
    const QString path = platform::Defaults::standard().filePath();
    const QString target = testenv::root() + "/elsewhere/real.plist";
    writeFile(target, settingsWithProgress());
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(QFile::link(target, path));
    ASSERT_EQ(testenv::runChild("progress_writer").exitCode, 0);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    const auto root = platform::plist::parse(readFile(target));
    ASSERT_TRUE(root.has_value());
    const auto levels = platform::KeyedArchive::decode(root->toMap().value("levels").toByteArray());
    ASSERT_TRUE(levels.has_value());
    EXPECT_EQ(levels->toMap()["Hard"].toList().value(4).toFloat(), 33.333332f);
}

TESTENV_CHILD(progress_saver_twice)
{
    auto& store = DataCollection::instance();
    store.load();
    store.levels["Easy"][0] = 50.0f;
    store.save();  // during the run
    store.levels["Easy"][1] = 60.0f;
    platform::Defaults::standard().set("levels", QByteArray("changed"));  // left for the save at quit
    return 0;
}

// Every failed save says so on the console, with the path and the reason, during the run and at quit.
TEST(DataCollection, AFailedSavePrintsTheFileAndTheReason)
{
    const QString path = platform::Defaults::standard().filePath();
    ASSERT_TRUE(QDir().mkpath(path));
    const auto result = testenv::runChild("progress_saver_twice");
    EXPECT_EQ(result.exitCode, 0);
    const QStringList lines = QString::fromUtf8(result.err).split(u'\n');
    const QStringList failures = lines.filter("could not save the settings file " + path + ": ");
    EXPECT_EQ(failures.size(), 2) << result.err.constData();
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// A class finished and saved, as at the end of a test.
TESTENV_CHILD(progress_finisher)
{
    auto& store = DataCollection::instance();
    store.load();
    store.levels["Easy"][0] = 60.0f;
    store.save();
    return 0;
}

// A readable file whose progress cannot be decoded keeps it: the whole file is kept aside, byte for byte,
// with a console line that says what was wrong, and the file goes on with the other values.
TEST(DataCollection, AFileWhoseProgressCannotBeDecodedIsKeptAsideWhole)
{
    const QString path = platform::Defaults::standard().filePath();
    const QByteArray archive = readData("progress-levels.bplist");
    QByteArray flipped = archive;
    flipped[flipped.size() - 9] = char(flipped.at(flipped.size() - 9) ^ 0x40);  // in the trailer's root index
    ASSERT_FALSE(platform::KeyedArchive::decode(flipped).has_value());
    const QString undecodable = QStringLiteral("the progress cannot be decoded");
    const struct {
        const char* name;
        QVariant levels;
        QVariant welcome;
        QString words;  // what the console line says was wrong
    } rows[] = {
        {"a cut archive", archive.left(archive.size() / 2), QVariant(), undecodable},
        {"one flipped byte", flipped, QVariant(), undecodable},
        {"garbage", QByteArray("\x01\x02 not an archive"), QVariant(), undecodable},
        {"a string", QStringLiteral("Easy 100 90, Medium 80"), QVariant(), undecodable},
        {"progress that is no dictionary", platform::KeyedArchive::encode(QVariantList{100.0, 90.0}), QVariant(),
         QStringLiteral("the progress is not a dictionary of modes")},
        {"a welcome option that is no archive", archive, QByteArray("yes"),
         QStringLiteral("the welcome option cannot be decoded")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
        QVariantMap settings{{"levels", row.levels}, {"E_music_isMuted", true}};
        if (row.welcome.isValid())
            settings.insert("showWelcomeScrene", row.welcome);
        const QByteArray bytes = platform::plist::toBinary(settings);
        writeFile(path, bytes);

        const auto result = testenv::runChild("progress_finisher");
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        const QStringList aside = asideFiles(path);
        ASSERT_EQ(aside.size(), 1);
        const QString asidePath = QFileInfo(path).absolutePath() + u'/' + aside.first();
        EXPECT_EQ(readFile(asidePath), bytes);
        const QString err = QString::fromUtf8(result.err);
        EXPECT_EQ(err.count(QStringLiteral("holds values this version had to replace (") + row.words +
                            QStringLiteral("); it was kept as ") + asidePath),
                  1)
            << result.err.constData();
        EXPECT_FALSE(err.contains("could not be read")) << result.err.constData();

        // The new file holds the sound progress and what else was there.
        const auto root = platform::plist::parse(readFile(path));
        ASSERT_TRUE(root.has_value());
        EXPECT_TRUE(root->toMap().value("E_music_isMuted").toBool());
        const auto levels = platform::KeyedArchive::decode(root->toMap().value("levels").toByteArray());
        ASSERT_TRUE(levels.has_value());
        EXPECT_EQ(levels->toMap()["Easy"].toList().value(0).toFloat(), 60.0f);
    }
}

// A file whose progress decodes but holds values that loading has to drop or replace (text for numbers, a
// dictionary or nested lists for a mode's list, a sixth value, a number that is not finite, a welcome option
// that is no flag) is kept aside whole. Values that are only brought into range, and missing ones, need no
// copy.
TEST(DataCollection, AFileWithValuesLoadingHadToDropIsKeptAsideWhole)
{
    const QString path = platform::Defaults::standard().filePath();
    const auto levelsArchive = [](const QVariantMap& m) { return platform::KeyedArchive::encode(m); };
    const QVariantList five{100.0, 90.0, 80.0, 70.0, 60.0};
    const struct {
        const char* name;
        QVariant levels;
        QVariant welcome;  // invalid: none stored
        bool keptAside;
    } rows[] = {
        {"texts for numbers", levelsArchive({{"Easy", QVariantList{"100", "90", "80", "70", "60"}}}), QVariant(), true},
        {"a dictionary for a list", levelsArchive({{"Easy", QVariantMap{{"best", 100.0}}}, {"Medium", five}}),
         QVariant(), true},
        {"nested lists",
         levelsArchive({{"Easy", QVariantList{QVariantList{100.0}, QVariantList{90.0}, 80.0, 70.0, 60.0}}}), QVariant(),
         true},
        {"a sixth value", levelsArchive({{"Easy", QVariantList{100.0, 90.0, 80.0, 70.0, 60.0, 50.0}}}), QVariant(),
         true},
        {"a value that is not finite",
         levelsArchive({{"Easy", QVariantList{std::numeric_limits<double>::quiet_NaN(), 90.0, 80.0, 70.0, 60.0}}}),
         QVariant(), true},
        {"an unknown mode that is no list", levelsArchive({{"Easy", five}, {"Expert", "100"}}), QVariant(), true},
        {"a welcome option that is no flag", levelsArchive({{"Easy", five}}),
         platform::KeyedArchive::encode(QVariant(QStringLiteral("yes"))), true},
        {"values out of range", levelsArchive({{"Easy", QVariantList{150.0, -5.0, 80.0, 70.0, 60.0}}}), QVariant(),
         false},
        {"four values", levelsArchive({{"Easy", QVariantList{100.0, 90.0, 80.0, 70.0}}}), QVariant(), false},
        {"a missing mode and an unknown one", levelsArchive({{"Easy", five}, {"Expert", five}}),
         platform::KeyedArchive::encode(QVariant(false)), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
        QVariantMap settings{{"levels", row.levels}, {"E_music_isMuted", true}};
        if (row.welcome.isValid())
            settings.insert("showWelcomeScrene", row.welcome);
        const QByteArray bytes = platform::plist::toBinary(settings);
        writeFile(path, bytes);

        const auto result = testenv::runChild("progress_finisher");
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        const QStringList aside = asideFiles(path);
        const QString err = QString::fromUtf8(result.err);
        if (row.keptAside) {
            EXPECT_EQ(aside.size(), 1);
            const QString asidePath = QFileInfo(path).absolutePath() + u'/' + aside.value(0);
            EXPECT_EQ(readFile(asidePath), bytes);
            EXPECT_EQ(err.count(QStringLiteral("; it was kept as ") + asidePath), 1) << result.err.constData();
        } else {
            EXPECT_TRUE(aside.isEmpty()) << aside.join(' ').toStdString();
            EXPECT_FALSE(err.contains("kept as")) << result.err.constData();
        }

        // The new file holds the finished class and what else was there.
        const auto root = platform::plist::parse(readFile(path));
        ASSERT_TRUE(root.has_value());
        EXPECT_TRUE(root->toMap().value("E_music_isMuted").toBool());
        const auto levels = platform::KeyedArchive::decode(root->toMap().value("levels").toByteArray());
        ASSERT_TRUE(levels.has_value());
        EXPECT_EQ(levels->toMap()["Easy"].toList().value(0).toFloat(), 60.0f);
    }
}

// A start that loads, shows what is on disk straight after loading, then saves another key (as the volumes
// are saved at start-up) and ends without the progress's own save.
TESTENV_CHILD(progress_loader_then_volume)
{
    DataCollection::instance().load();
    auto& defaults = platform::Defaults::standard();
    QFile file(defaults.filePath());
    std::printf("after load: %s\n", file.open(QIODevice::ReadOnly) ? file.readAll().toBase64().constData() : "none");
    std::fflush(stdout);
    defaults.set("E_sound_currentVolume", 0.5);
    return defaults.synchronize() ? 0 : 1;
}

namespace {

// The progress an archive under "levels" holds; nothing when the settings hold no such key.
std::optional<Levels> storedLevels(const QVariantMap& settings)
{
    if (!settings.contains("levels"))
        return std::nullopt;
    const auto root = platform::KeyedArchive::decode(settings.value("levels").toByteArray());
    EXPECT_TRUE(root.has_value());
    Levels levels;
    const QVariantMap map = root.value_or(QVariant()).toMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        QList<float> values;
        for (const QVariant& v : it.value().toList()) {
            EXPECT_EQ(v.metaType().id(), QMetaType::Double) << it.key().toStdString();
            values.append(v.toFloat());
        }
        levels.insert(it.key(), values);
    }
    return levels;
}

std::optional<bool> storedWelcome(const QVariantMap& settings)
{
    if (!settings.contains("showWelcomeScrene"))
        return std::nullopt;
    const auto root = platform::KeyedArchive::decode(settings.value("showWelcomeScrene").toByteArray());
    EXPECT_TRUE(root.has_value() && root->metaType().id() == QMetaType::Bool);
    return root.value_or(QVariant()).toBool();
}

QVariantMap settingsIn(const QByteArray& bytes)
{
    const auto root = platform::plist::parse(bytes);
    EXPECT_TRUE(root.has_value());
    return root.value_or(QVariant()).toMap();
}

// A file with one value that loading has to replace (Easy's results a dictionary), Medium class 1 at 80,
// and the music's settings.
QByteArray settingsWithAnOddValue()
{
    return platform::plist::toBinary(QVariantMap{
        {"levels", platform::KeyedArchive::encode(QVariantMap{{"Easy", QVariantMap{{"best", 100.0}}},
                                                              {"Medium", QVariantList{80.0, 0.0, 0.0, 0.0, 0.0}},
                                                              {"Hard", QVariantList{0.0, 0.0, 0.0, 0.0, 0.0}}})},
        {"E_music_currentVolume", 0.25},
        {"E_music_isMuted", true}});
}

}  // namespace

// A file kept aside for a value it holds is never missing: straight after loading, the settings file holds
// the repaired values and everything else it held, the old bytes are kept aside once, the next save (of
// another key) writes no replaced value back, and the next start finds a sound file and keeps no copy.
TEST(DataCollection, AFileKeptAsideForAValueIsRepairedAtOnce)
{
    const QString path = platform::Defaults::standard().filePath();
    const QString folder = QFileInfo(path).absolutePath();
    const QVariantList medium{80.0, 0.0, 0.0, 0.0, 0.0};
    const QVariantList zeroList{0.0, 0.0, 0.0, 0.0, 0.0};
    Levels withMedium = zeros();
    withMedium["Medium"][0] = 80.0f;
    const auto levelsArchive = [](const QVariantMap& m) { return QVariant(platform::KeyedArchive::encode(m)); };
    const QByteArray progress = platform::KeyedArchive::encode(
        QVariantMap{{"Easy", QVariantList{90.0, 0.0, 0.0, 0.0, 0.0}}, {"Medium", medium}, {"Hard", zeroList}});
    Levels withEasy = withMedium;
    withEasy["Easy"][0] = 90.0f;
    const double infinity = std::numeric_limits<double>::infinity();

    const struct {
        const char* name;
        QVariant levels;
        QVariant welcome;                      // invalid: none stored
        std::optional<Levels> expectedLevels;  // in the file from then on; nothing: no "levels" key
        std::optional<bool> expectedWelcome;   // likewise for "showWelcomeScrene"
        const char* words;                     // what the console line says was wrong
    } rows[] = {
        {"Easy's results a dictionary",
         levelsArchive({{"Easy", QVariantMap{{"best", 100.0}}}, {"Medium", medium}, {"Hard", zeroList}}), QVariant(),
         withMedium, std::nullopt, "Easy's results are not a list"},
        {"a text percentage",
         levelsArchive({{"Easy", QVariantList{"90", 50.0, 0.0, 0.0, 0.0}}, {"Medium", medium}, {"Hard", zeroList}}),
         QVariant(),
         [&] {
             Levels l = withMedium;
             l["Easy"][1] = 50.0f;
             return l;
         }(),
         std::nullopt, "Easy's result for class 1 is not a number"},
        {"a sixth class",
         levelsArchive(
             {{"Easy", QVariantList{90.0, 0.0, 0.0, 0.0, 0.0, 100.0}}, {"Medium", medium}, {"Hard", zeroList}}),
         QVariant(), withEasy, std::nullopt, "Easy holds 6 results for its 5 classes"},
        {"two numbers that are not finite",
         levelsArchive({{"Easy", QVariantList{90.0, infinity, -infinity, 0.0, 0.0}}, {"Medium", medium}}), QVariant(),
         withEasy, std::nullopt, "Easy's results for classes 2 and 3 are not finite numbers"},
        {"a welcome option that is no flag", QVariant(progress),
         platform::KeyedArchive::encode(QVariant(QStringLiteral("no"))), withEasy, true,
         "the welcome option is not a flag"},
        {"a welcome option that is no archive", QVariant(progress), QByteArray("no"), withEasy, std::nullopt,
         "the welcome option cannot be decoded"},
        {"progress that cannot be decoded", QVariant(progress.left(progress.size() / 2)),
         platform::KeyedArchive::encode(QVariant(false)), std::nullopt, false, "the progress cannot be decoded"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(folder).removeRecursively();
        QVariantMap settings{{"levels", row.levels}, {"E_music_currentVolume", 0.25}, {"E_music_isMuted", true}};
        if (row.welcome.isValid())
            settings.insert("showWelcomeScrene", row.welcome);
        const QByteArray old = platform::plist::toBinary(settings);
        writeFile(path, old);

        const auto result = testenv::runChild("progress_loader_then_volume");
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        const QByteArray afterLoad = result.out.trimmed().mid(QByteArray("after load: ").size());
        ASSERT_NE(afterLoad, "none") << "no settings file straight after loading";
        const QByteArray saved = readFile(path);
        // Straight after loading, and after the save of another key: the repaired values, the rest kept.
        for (const QByteArray& bytes : {QByteArray::fromBase64(afterLoad), saved}) {
            const QVariantMap onDisk = settingsIn(bytes);
            EXPECT_EQ(storedLevels(onDisk), row.expectedLevels);
            EXPECT_EQ(storedWelcome(onDisk), row.expectedWelcome);
            EXPECT_EQ(onDisk.value("E_music_currentVolume").toDouble(), 0.25);
            EXPECT_TRUE(onDisk.value("E_music_isMuted").toBool());
        }
        EXPECT_EQ(settingsIn(saved).value("E_sound_currentVolume").toDouble(), 0.5);

        const QStringList aside = asideFiles(path);
        ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
        const QString asidePath = folder + u'/' + aside.first();
        EXPECT_EQ(readFile(asidePath), old);
        const QString err = QString::fromUtf8(result.err);
        const QString line = QStringLiteral("Defaults: the settings file %1 holds values this version had to replace "
                                            "(%2); it was kept as %3")
                                 .arg(path, QString::fromUtf8(row.words), asidePath);
        EXPECT_EQ(err.count(line), 1) << result.err.constData();
        EXPECT_FALSE(err.contains("could not be read")) << result.err.constData();

        // The next start finds a sound file: it keeps no further copy and leaves the file as it is.
        const auto again = testenv::runChild("progress_reader");
        ASSERT_EQ(again.exitCode, 0) << again.err.constData();
        EXPECT_EQ(asideFiles(path), aside);
        EXPECT_FALSE(again.err.contains("had to replace")) << again.err.constData();
        EXPECT_EQ(readFile(path), saved);
    }
}

// A start that loads and then does nothing, as one killed before its first save.
TESTENV_CHILD(progress_loader_idle)
{
    std::fputs("loading\n", stdout);
    std::fflush(stdout);
    DataCollection::instance().load();
    for (;;)
        ::pause();
}

// A start killed at any moment around loading a file with a value to replace leaves a settings file: the
// old one, or the repaired one beside its copy, never none; and the next start leaves one copy in all.
TEST(DataCollection, AStartKilledAtAnyMomentLeavesASettingsFile)
{
    const QString path = platform::Defaults::standard().filePath();
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray old = settingsWithAnOddValue();
    Levels repaired = zeros();
    repaired["Medium"][0] = 80.0f;
    QRandomGenerator random(45);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        QDir(folder).removeRecursively();
        writeFile(path, old);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--testenv-child", "progress_loader_idle"});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray out;
        while (!out.contains("loading\n")) {
            ASSERT_TRUE(child.waitForReadyRead(30000 * testenv::waitScale()));
            out += child.readAllStandardOutput();
        }
        // Some moment of the loading, or a little later: its copy and its write take a few milliseconds.
        QThread::usleep(random.bounded(20000));
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(30000 * testenv::waitScale()));

        ASSERT_TRUE(QFileInfo::exists(path)) << "no settings file";
        const QByteArray bytes = readFile(path);
        const QStringList aside = asideFiles(path);
        ASSERT_LE(aside.size(), 1);
        if (!aside.isEmpty()) {
            EXPECT_EQ(readFile(folder + u'/' + aside.first()), old);
        }
        if (bytes != old) {
            const QVariantMap onDisk = settingsIn(bytes);
            EXPECT_EQ(storedLevels(onDisk), repaired);
            EXPECT_EQ(onDisk.value("E_music_currentVolume").toDouble(), 0.25);
            EXPECT_TRUE(onDisk.value("E_music_isMuted").toBool());
            EXPECT_EQ(aside.size(), 1);
        }

        // However that start ended, the next one leaves the repaired file and one copy of the old.
        ASSERT_EQ(testenv::runChild("progress_reader").exitCode, 0);
        EXPECT_EQ(storedLevels(settingsIn(readFile(path))), repaired);
        const QStringList asideAfter = asideFiles(path);
        ASSERT_EQ(asideAfter.size(), 1);
        EXPECT_EQ(readFile(folder + u'/' + asideAfter.first()), old);
    }
}

// What cannot be opened as a file (here a socket, as a run of another program can leave) is never replaced:
// a finished class is kept in memory, and the console says the save failed.
TEST(DataCollection, ASettingsPathThatCannotBeOpenedSurvivesAFinishedClass)
{
    const QString path = platform::Defaults::standard().filePath();
    QDir(QFileInfo(path).absolutePath()).removeRecursively();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int fd = testenv::bindSocketAt(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QByteArray name = QFile::encodeName(path);

    const auto result = testenv::runChild("progress_finisher");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.contains("could not save the settings file " + name + ": ")) << result.err.constData();
    struct stat st {};
    ASSERT_EQ(::lstat(name.constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_TRUE(asideFiles(path).isEmpty());
}
