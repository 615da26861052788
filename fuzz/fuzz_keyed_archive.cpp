// Keyed archives come from a user-writable settings file: any bytes must decode or be refused cleanly.
#include <platform/KeyedArchive.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto value = platform::KeyedArchive::decode(bytes);
    if (value)
        (void)platform::KeyedArchive::encode(*value);
    return 0;
}
