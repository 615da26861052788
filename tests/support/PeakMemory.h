#pragma once

#include <QtGlobal>

#include <sys/resource.h>

namespace testenv {

// The process's peak resident size so far, in bytes.
inline qint64 peakMemoryBytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// AddressSanitizer keeps freed memory in quarantine (256 MB by default), so a peak measured under it says
// nothing about what the code keeps: bounds on memory are checked in the normal build only.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMemoryBoundsApply = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kMemoryBoundsApply = false;
#else
inline constexpr bool kMemoryBoundsApply = true;
#endif
#else
inline constexpr bool kMemoryBoundsApply = true;
#endif

// True when the peak grew by less than `bound` bytes since `before`, or when bounds do not apply.
inline bool grewLessThan(qint64 before, qint64 bound)
{
    return !kMemoryBoundsApply || peakMemoryBytes() - before < bound;
}

}  // namespace testenv
