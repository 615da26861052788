#include "VideoFileCheck.h"

#include <QFile>
#include <QtEndian>

namespace brevalo {

bool VideoFileCheck::isMp4(const QByteArray& head, qint64 fileSize)
{
    constexpr qint64 kBrandBytes = 8;  // major brand and minor version
    if (head.size() < 8 || fileSize < head.size() || head.mid(4, 4) != "ftyp")
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
    qint64 boxSize = qFromBigEndian<quint32>(bytes);
    qint64 headerSize = 8;
    if (boxSize == 1) {
        // The size follows the type as 64 bits.
        if (head.size() < 16)
            return false;
        const quint64 large = qFromBigEndian<quint64>(bytes + 8);
        if (large > quint64(fileSize))
            return false;
        boxSize = qint64(large);
        headerSize = 16;
    }
    // A size of 0 (the box runs to the end of the file) leaves no room for the movie itself.
    return boxSize >= headerSize + kBrandBytes && boxSize < fileSize;
}

bool VideoFileCheck::isMp4File(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return isMp4(file.read(kHeadBytes), file.size());
}

}  // namespace brevalo
