#include "tallyvane/Tallyvane.h"

#include <mutex>

namespace {

std::mutex stateMutex;
std::optional<QString> applicationId;

}  // namespace

std::optional<QString> Tallyvane::appId()
{
    std::lock_guard lock(stateMutex);
    return applicationId;
}

void Tallyvane::resetAppId()
{
    std::lock_guard lock(stateMutex);
    applicationId.reset();
}
