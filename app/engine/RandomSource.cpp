/*
 * Serves the default random numbers from Qt's global generator through one shared object, built on
 * first use.
 */
#include "engine/RandomSource.h"

#include <QRandomGenerator>

namespace wm {

namespace {

class SystemRandomSource final : public RandomSource {
public:
    quint32 next() override { return QRandomGenerator::global()->generate(); }
};

}  // namespace

RandomSource& RandomSource::system()
{
    static SystemRandomSource source;
    return source;
}

}  // namespace wm
