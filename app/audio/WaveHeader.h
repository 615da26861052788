#pragma once

#include <QByteArray>
#include <QIODevice>

#include <optional>

namespace wm {

// The format of a RIFF/WAVE file, read from its chunk headers.
struct WaveFormat {
    quint16 formatTag = 0;  // 1 for PCM (also when given as WAVE_FORMAT_EXTENSIBLE)
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bitsPerSample = 0;
    quint32 dataBytes = 0;
    qint64 dataOffset = 0;  // where the samples start
};

// Walks the chunk headers of a WAVE file from the device's start, reading only headers. Nothing when the
// data is not a well-formed WAVE file with a format chunk before its data chunk.
[[nodiscard]] std::optional<WaveFormat> readWaveFormat(QIODevice& device);
[[nodiscard]] std::optional<WaveFormat> readWaveFormat(const QByteArray& bytes);

// 16-bit PCM with at least one channel: what the effect player plays.
[[nodiscard]] bool isPlayablePcm16(const WaveFormat& format);

}  // namespace wm
