#pragma once

#include <QtGlobal>

namespace wm {

// Uniform unsigned 32-bit random numbers. Injectable so that tests can hand the engine adversarial or
// repeatable sequences.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual quint32 next() = 0;

    // The system's generator, unseeded.
    static RandomSource& system();
};

}  // namespace wm
