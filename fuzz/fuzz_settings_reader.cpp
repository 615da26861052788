// The settings file is the learner's own: any bytes must be read or refused cleanly, quickly and in little
// memory.
#include <platform/Defaults.h>
#include <platform/PlistValue.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto settings = platform::Defaults::readSettings(bytes))
        (void)platform::plist::toBinary(*settings);  // what the next save writes
    return 0;
}
