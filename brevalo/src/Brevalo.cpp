#include <brevalo/Brevalo.h>

#include <atomic>

namespace {
std::atomic<bool> debugMode{false};
std::atomic<bool> arcMode{false};
}  // namespace

void Brevalo::activateDebugMode()
{
    debugMode = true;
}

bool Brevalo::isDebugModeActivate()
{
    return debugMode;
}

void Brevalo::setARCToWindows(bool on)
{
    arcMode = on;
}

bool Brevalo::isARCActivate()
{
    return arcMode;
}

void Brevalo::LOG(const QString& level, const QString& message)
{
    ::LOG(QStringLiteral("BREVALO :: %1 :: %2").arg(level, message));
}
