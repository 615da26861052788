// A sound file in the bundle is read header by header before a player is made: any bytes must be read
// or refused cleanly.
#include <audio/WaveHeader.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto format = wm::readWaveFormat(bytes);
    if (format)
        (void)isPlayablePcm16(*format);
    return 0;
}
