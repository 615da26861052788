#pragma once

#include <QByteArray>
#include <QString>

namespace brevalo {

// Whether a file is an MP4 (or one of its ISO family) by its first box: an "ftyp" box at the very start,
// whole inside the file, with its brand, and followed by more of the file. Only the first bytes are read.
class VideoFileCheck {
public:
    // The bytes of the file's start that the check reads.
    static constexpr int kHeadBytes = 16;

    // `head` is the file's start (at least kHeadBytes of it when the file is that long), `fileSize` the
    // whole file's size.
    [[nodiscard]] static bool isMp4(const QByteArray& head, qint64 fileSize);
    [[nodiscard]] static bool isMp4File(const QString& path);
};

}  // namespace brevalo
