#include "AdsCacheInfoStorage.h"

#include <platform/KeyedArchive.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using brevalo::AdsCacheInfoStorage;

namespace {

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
        cache.addBannerInfo(std::nullopt);
    }
    AdsCacheInfoStorage reloaded(path);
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
        EXPECT_TRUE(AdsCacheInfoStorage(path).infoDictionary().isEmpty());
    }
}

TEST(AdCache, OnlyListsOfEntryMapsAreTakenFromTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("savedAds"));
    writeFile(path,
              platform::KeyedArchive::encode(QVariantMap{
                  {QStringLiteral("banners"), QVariantList{banner(QStringLiteral("A")), QStringLiteral("junk"), 7}},
                  {QStringLiteral("video"), QStringLiteral("not a list")},
                  {QStringLiteral("other"), QVariantList{banner(QStringLiteral("B"))}}}));
    const QVariantMap info = AdsCacheInfoStorage(path).infoDictionary();
    EXPECT_EQ(info.keys(), QStringList{QStringLiteral("banners")});
    EXPECT_EQ(info.value(QStringLiteral("banners")).toList(), QVariantList{banner(QStringLiteral("A"))});
}
