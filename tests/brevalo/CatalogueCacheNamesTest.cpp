/*
 * Checks how the cache folder turns a media URL into a file name and a path. A last path part made
 * of plain characters is kept; the other parts tested become a hashed name starting with "media-".
 * The path must join the folder with that same name, so these URLs neither leave the folder nor
 * replace "savedAds".
 */
#include "CacheFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using brevalo::CacheFolder;

TEST(CacheFileNames, PlainNamesAreKeptOthersAreHashedInsideTheFolder)
{
    QTemporaryDir dir;
    struct Row {
        const char* url;
        bool kept;
    };
    // The query is no part of a kept name: "clip-1.final.mp4?x=1" gives "clip-1.final.mp4".
    const std::vector<Row> rows = {
        {"https://cdn.example.test/media/banner_12.gif", true},
        {"https://cdn.example.test/v/clip-1.final.mp4?x=1", true},
        {"https://cdn.example.test/media/..%2F..%2F.profile", false},
        {"https://cdn.example.test/", false},
        {"https://cdn.example.test", false},
        {"https://cdn.example.test/a/..", false},
        {"https://cdn.example.test/a/.hidden", false},
        {"https://cdn.example.test/a/savedAds", false},
        {"https://cdn.example.test/a/with%20blank.gif", false},
        {"https://cdn.example.test/a/%C3%BCber.gif", false},
    };
    QSet<QString> hashed;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        const QUrl url(QString::fromLatin1(row.url));
        const QString name = CacheFolder::fileNameForUrl(url);
        const QString path = CacheFolder::filePathForUrl(dir.path(), url);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        EXPECT_EQ(QFileInfo(path).fileName(), name);
        EXPECT_FALSE(name.startsWith(u'.'));
        EXPECT_NE(name, QStringLiteral("savedAds"));
        if (row.kept) {
            EXPECT_EQ(name, url.fileName());
        } else {
            EXPECT_TRUE(name.startsWith(QStringLiteral("media-"))) << name.toStdString();
            hashed.insert(name);
        }
    }
    // Eight rows are not kept, and the address with a final slash counts as distinct from the one
    // without it.
    EXPECT_EQ(hashed.size(), 8) << "every distinct URL gets its own hashed name";
}

TEST(CacheFileNames, HashedNamesKeepAPlainExtension)
{
    // The hashed name carries the extension over in lower case, so ".GIF" ends as ".gif".
    EXPECT_TRUE(
        CacheFolder::fileNameForUrl(QUrl(QStringLiteral("https://h.test/a/with%20blank.GIF"))).endsWith(".gif"));
    EXPECT_FALSE(CacheFolder::fileNameForUrl(QUrl(QStringLiteral("https://h.test/a/.."))).contains(u'/'));
}
