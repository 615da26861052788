/*
 * Checks the ad cache against real files in temporary directories. Entries added to a storage
 * object are written at once, and the tests read them back through the static cacheInfo() or a
 * second object, so they judge the file and not the memory of the writer. Files that are damaged,
 * of another shape or refused by the disk are covered too. The refused write needs a process of
 * its own, because it lowers a limit that holds for the whole process.
 */
#include "AdsCacheInfoStorage.h"

#include "TestEnv.h"

#include <platform/KeyedArchive.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>

using brevalo::AdsCacheInfoStorage;

namespace {

// Entries from here differ in the name alone, so two with the same name are equal maps and count
// as duplicates.
QVariantMap banner(const QString& name)
{
    return {{QStringLiteral("img"), QStringLiteral("https://cdn.test/b.gif")},
            {QStringLiteral("weight"), 3},
            {QStringLiteral("market_url"), QStringLiteral("https://store.test/app/id42")},
            {QStringLiteral("ZAVAppName"), name}};
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A fatal failure leaves this helper but not the test that called it, which then goes on
    // without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(AdCache, FirstRunHasNoFileAndTheFirstEntryCreatesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("savedAds"));
    AdsCacheInfoStorage cache(path);
    EXPECT_TRUE(cache.infoDictionary().isEmpty());
    // Creating the storage must not write anything; the file appears with the first entry.
    EXPECT_FALSE(QFile::exists(path));

    cache.addBannerInfo(banner(QStringLiteral("Web Lumen")));
    ASSERT_TRUE(QFile::exists(path));
    const auto stored = AdsCacheInfoStorage::cacheInfo(path);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->value(QStringLiteral("banners")).toList(), QVariantList{banner(QStringLiteral("Web Lumen"))});
}

TEST(AdCache, EqualEntriesAreStoredOnceOtherNamesTwice)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("savedAds"));
    {
        AdsCacheInfoStorage cache(path);
        cache.addBannerInfo(banner(QStringLiteral("Web null")));
        cache.addBannerInfo(banner(QStringLiteral("Web null")));
        cache.addVideoInfo(banner(QStringLiteral("Web null")));
        // An absent entry adds nothing, as the counts at the end show.
        cache.addBannerInfo(std::nullopt);
    }
    AdsCacheInfoStorage reloaded(path);
    // The duplicate is now recognised against an entry that came from the file. Only "Web Lumen"
    // is new, which makes two banners.
    reloaded.addBannerInfo(banner(QStringLiteral("Web null")));
    reloaded.addBannerInfo(banner(QStringLiteral("Web Lumen")));

    const auto stored = AdsCacheInfoStorage::cacheInfo(path);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->value(QStringLiteral("banners")).toList().size(), 2);
    EXPECT_EQ(stored->value(QStringLiteral("video")).toList().size(), 1);
}

TEST(AdCache, DamagedOrForeignFilesReadAsEmpty)
{
    QTemporaryDir dir;
    struct Row {
        const char* name;
        QByteArray bytes;
    };
    // The rows fail at different stages: some bytes are no archive, one archive is cut after 40
    // bytes, and one decodes well but holds a list where a map is expected. The last is 5 MiB of
    // filler.
    const std::vector<Row> rows = {
        {"garbage", QByteArray("not an archive at all")},
        {"empty", QByteArray()},
        {"truncated archive",
         platform::KeyedArchive::encode(QVariantMap{{"banners", QVariantList{banner("x")}}}).left(40)},
        {"top is a list", platform::KeyedArchive::encode(QVariantList{1, 2})},
        {"oversized", QByteArray(5 << 20, 'x')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath(QString::fromLatin1(row.name));
        writeFile(path, row.bytes);
        EXPECT_FALSE(AdsCacheInfoStorage::cacheInfo(path).has_value());
        // The same damage shows in two ways: the static read gives no value, while an object
        // starts with an empty dictionary and stays usable.
        EXPECT_TRUE(AdsCacheInfoStorage(path).infoDictionary().isEmpty());
    }
}

TEST(AdCache, OnlyListsOfEntryMapsAreTakenFromTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("savedAds"));
    // A sound archive with mixed content. "banners" loses its string and its number but keeps the
    // map, "video" is dropped for not being a list, and "other" is dropped although its content is
    // well formed.
    writeFile(path,
              platform::KeyedArchive::encode(QVariantMap{
                  {QStringLiteral("banners"), QVariantList{banner(QStringLiteral("A")), QStringLiteral("junk"), 7}},
                  {QStringLiteral("video"), QStringLiteral("not a list")},
                  {QStringLiteral("other"), QVariantList{banner(QStringLiteral("B"))}}}));
    const QVariantMap info = AdsCacheInfoStorage(path).infoDictionary();
    EXPECT_EQ(info.keys(), QStringList{QStringLiteral("banners")});
    EXPECT_EQ(info.value(QStringLiteral("banners")).toList(), QVariantList{banner(QStringLiteral("A"))});
}

// Adds an entry that makes the cache file larger than the process may write (as a full disk would).
// Exit code 1: the save said it failed.
TESTENV_CHILD(ad_cache_past_the_size_limit)
{
    AdsCacheInfoStorage cache(args.value(0));
    QVariantMap entry = banner(QStringLiteral("Web Lumen"));
    // 3000 characters make sure that the entry can't fit into the 512 bytes allowed below.
    entry.insert(QStringLiteral("description"), QString(3000, u'x'));
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write fail with an
    // error that the save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Lowers the hard limit too, which an ordinary process can't raise again.
    const rlimit limit{512, 512};
    // Exit code 2 keeps a failed setup apart from the failed save that the test expects.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    cache.addBannerInfo(entry);
    return cache.save() ? 0 : 1;
}

// A write the disk refuses never leaves a cut cache file: the old one stays as it was.
TEST(AdCache, ASaveThatTheDiskRefusesLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("savedAds"));
    AdsCacheInfoStorage(path).addBannerInfo(banner(QStringLiteral("Web null")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    // Closed here so that the same object can be opened again after the child has run and read
    // from the start.
    file.close();
    const auto result = testenv::runChild("ad_cache_past_the_size_limit", {path});
    EXPECT_EQ(result.exitCode, 1) << result.err.constData();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    // Hidden files are listed as well, so a temporary file left behind by the failed save would
    // show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("savedAds")});
}
