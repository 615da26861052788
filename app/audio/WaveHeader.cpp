/*
 * Finds the format and the sample range of a RIFF/WAVE stream by walking its chunks.
 * readWaveFormat checks the 12-byte file header, steps from chunk to chunk, remembers the format
 * and returns at the first data chunk; a failed read or a data chunk without a format before it
 * gives nothing. isPlayablePcm16 judges the result separately, so a file in another encoding can
 * still be described.
 */
#include "audio/WaveHeader.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace wm {

namespace {

// Bounds the walk through a file made of many tiny chunks.
constexpr int maxChunks = 256;
constexpr quint16 pcmTag = 1;
constexpr quint16 extensibleTag = 0xFFFE;

bool readExact(QIODevice& device, char* out, qint64 size)
{
    return device.read(out, size) == size;
}

}  // namespace

std::optional<WaveFormat> readWaveFormat(QIODevice& device)
{
    if (!device.isOpen() || !device.seek(0))
        return std::nullopt;
    char riff[12];
    if (!readExact(device, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;

    std::optional<WaveFormat> format;
    qint64 pos = 12;
    const qint64 end = device.size();
    for (int i = 0; i < maxChunks && pos + 8 <= end; ++i) {
        char header[8];
        if (!device.seek(pos) || !readExact(device, header, sizeof header))
            return std::nullopt;
        const quint32 size = qFromLittleEndian<quint32>(header + 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            // The fields read below reach up to byte 16.
            if (size < 16)
                return std::nullopt;
            char body[40] = {};
            const qint64 wanted = std::min<qint64>(size, sizeof body);
            if (!readExact(device, body, wanted))
                return std::nullopt;
            WaveFormat f;
            f.formatTag = qFromLittleEndian<quint16>(body);
            f.channels = qFromLittleEndian<quint16>(body + 2);
            f.sampleRate = qFromLittleEndian<quint32>(body + 4);
            f.bitsPerSample = qFromLittleEndian<quint16>(body + 14);
            if (f.formatTag == extensibleTag) {
                // The sub-format GUID starts with the plain format tag.
                if (size < 40)
                    return std::nullopt;
                f.formatTag = qFromLittleEndian<quint16>(body + 24);
            }
            format = f;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!format)
                return std::nullopt;
            // A file cut short yields what is there: a declared size of 1000 with 600 bytes left
            // gives 600. The loop condition keeps the remainder from going negative.
            format->dataBytes = quint32(std::min<qint64>(size, end - pos - 8));
            format->dataOffset = pos + 8;
            return format;
        }
        // Chunks are padded to even length: one at 12 with size 17 puts the next at 12 + 8 + 17 +
        // 1 = 38. The 64-bit sum keeps a huge size from wrapping round.
        pos += 8 + qint64(size) + (size & 1);
    }
    return std::nullopt;
}

std::optional<WaveFormat> readWaveFormat(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readWaveFormat(buffer);
}

bool isPlayablePcm16(const WaveFormat& format)
{
    return format.formatTag == pcmTag && format.bitsPerSample == 16 && format.channels >= 1 && format.sampleRate > 0;
}

}  // namespace wm
