/*
 * Checks how MP4 files are recognised from their first box, using byte strings built here and two
 * real files. Small helpers assemble boxes with big-endian sizes, and a table pairs each byte
 * string with the expected answer. Every row is tested twice, once from its leading bytes plus the
 * total size and once as a file on disk, so both entry points must agree.
 */
#include "VideoFileCheck.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

using brevalo::VideoFileCheck;

namespace {

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray bigEndian64(quint64 value)
{
    QByteArray bytes(8, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A box: its size, its type and its contents.
QByteArray box(const QByteArray& type, const QByteArray& contents)
{
    return bigEndian32(quint32(8 + contents.size())) + type + contents;
}

// Sixteen bytes: a major brand, a minor version and two compatible brands. With the 8-byte header,
// the plain ftyp box is 24 bytes long.
const QByteArray kBrands = QByteArray("isom") + bigEndian32(0x200) + "isomavc1";

// A file that cannot be opened gives an empty array, which the size and signature assertions in
// the test then catch.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(VideoFileCheck, OnlyAFileThatStartsWithAWholeFtypBoxIsAnMp4)
{
    const QByteArray realVideo = fileBytes(QStringLiteral(WORDMERE_RESOURCES_DIR "/Farrowlight 2 bannershit.mp4"));
    ASSERT_GT(realVideo.size(), 1000);
    QFile gifFile(QStringLiteral(WORDMERE_BREVALO_DIR "/resources/Banners/bannerLumetra.gif"));
    const QByteArray gif = fileBytes(gifFile.fileName());
    ASSERT_TRUE(gif.startsWith("GIF89a") || gif.startsWith("GIF87a"));
    const QByteArray ftyp = box("ftyp", kBrands);
    const QByteArray movie = box("moov", QByteArray(40, 'm'));

    struct Row {
        const char* name;
        QByteArray bytes;
        bool isMp4;
    };
    // A size field of 1 means that a 64-bit size follows the type, so that header takes 16 bytes
    // and the box 16 + 16 = 32. A size of 0 means up to the end of the file, and is expected to be
    // refused, as is a box with nothing after it. The 4096 row fails because the whole file has
    // just 72 bytes.
    const std::vector<Row> rows = {
        {"the program's own video", realVideo, true},
        {"an ftyp box and a movie box", ftyp + movie, true},
        {"an ftyp box with a 64-bit size", bigEndian32(1) + "ftyp" + bigEndian64(16 + kBrands.size()) + kBrands + movie,
         true},
        {"a GIF", gif, false},
        {"random bytes", QByteArray::fromHex("8f3a91c2d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b"), false},
        {"empty", QByteArray(), false},
        {"ftyp not at offset 4", QByteArray("\0\0", 2) + ftyp + movie, false},
        {"the movie box first", movie + ftyp, false},
        {"a truncated ftyp box", ftyp.left(12), false},
        {"an ftyp box longer than the file", bigEndian32(4096) + "ftyp" + kBrands + movie, false},
        {"an ftyp box of 64-bit size longer than the file",
         bigEndian32(1) + "ftyp" + bigEndian64(1ULL << 40) + kBrands + movie, false},
        {"an ftyp box without its brand", bigEndian32(8) + "ftyp" + movie, false},
        {"an ftyp box that runs to the end", bigEndian32(0) + "ftyp" + kBrands + movie, false},
        {"only the ftyp box", ftyp, false},
    };
    QTemporaryDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The head is cut to kHeadBytes but the full length is passed beside it, since the check
        // that a box fits needs the real file size.
        EXPECT_EQ(VideoFileCheck::isMp4(row.bytes.left(VideoFileCheck::kHeadBytes), row.bytes.size()), row.isMp4);
        const QString path = dir.filePath(QStringLiteral("clip.mp4"));
        QFile file(path);
        // All rows reuse one path, so truncating keeps the tail of a longer earlier row out of a
        // shorter one. The file is closed before the check so that the buffered bytes are on disk.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(row.bytes);
        file.close();
        EXPECT_EQ(VideoFileCheck::isMp4File(path), row.isMp4);
    }
    // A path that does not exist must give false.
    EXPECT_FALSE(VideoFileCheck::isMp4File(dir.filePath(QStringLiteral("missing.mp4"))));
}
