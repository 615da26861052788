/*
 * Holds the process-wide application id and switches, and guards the public logging calls.
 * Starting a session stores the id on each call, but subscribes the session manager and crash
 * capture and posts the start notification only once. Logging calls need a stored id and a name
 * before they reach VQAnalyticsCollector. Background switching and manual stopping are announced
 * through the notification center.
 */
#include "tallyvane/Tallyvane.h"

#include "TallyvaneLog.h"

#include "VQAnalyticsLocation.h"
#include "VQSessionManager.h"
#include "tallyvane/VQAnalyticsCollector.h"

#include <platform/Bundle.h>
#include <platform/MainQueue.h>
#include <platform/NotificationCenter.h>

#include <atomic>
#include <mutex>

namespace {

// Guards applicationId only; the two flags are atomic and are used without it.
std::mutex stateMutex;
std::optional<QString> applicationId;
std::atomic<bool> backgroundSessions{false};
std::atomic<bool> startPosted{false};

// A started library: the logging calls need an application id.
bool mayLog()
{
    // Only presence is tested, so an empty id passes.
    if (Tallyvane::appId())
        return true;
    tallyvane::log::line(QStringLiteral("Tallyvane : must start a session before logging an event!"));
    return false;
}

}  // namespace

void Tallyvane::startSession()
{
    const QVariant id = platform::Bundle::main().infoValue(QStringLiteral("TallyvaneAppId"));
    // A missing bundle entry becomes a missing id, not an empty text.
    startSession(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
}

void Tallyvane::startSession(const std::optional<QString>& appId)
{
    // This only warns; the rest of the start still runs.
    if (!appId || appId->isEmpty())
        TV_WARN(QStringLiteral("Analytics application id must be provided"));
    {
        // The lock ends with this block. An observer of the notification below may call appId(),
        // which takes the same non-recursive mutex.
        std::lock_guard lock(stateMutex);
        applicationId = appId;  // a missing id stays missing: the library then records nothing
    }
    platform::MainQueue::async([] { VQAnalyticsLocation::location().startMonitoringIfHavePermission(); });
    // The exchange lets exactly one caller continue, even when threads race. Later calls have by
    // then replaced the id and queued the location request, but post nothing.
    if (startPosted.exchange(true))
        return;
    // The session manager starts first, then the crash capture turns the last run's crash into an event.
    VQSessionManager::subscribeToStart();
    VQAnalyticsCollector::subscribeToCrash();
    // Posted last, so both subscribers are in place to receive it.
    platform::NotificationCenter::defaultCenter().post(QLatin1String(VQTallyvaneDidStartNotification));
}

std::optional<QString> Tallyvane::appId()
{
    std::lock_guard lock(stateMutex);
    return applicationId;
}

void Tallyvane::resetAppId()
{
    // startPosted stays set: logging is refused until startSession stores an id again, and that
    // call won't repeat the start notification.
    std::lock_guard lock(stateMutex);
    applicationId.reset();
}

void Tallyvane::setBackgroundSessionEnabled(bool enabled)
{
    // Stored before the post, so observers that ask backgroundSessionEnabled() see the new value.
    backgroundSessions = enabled;
    platform::NotificationCenter::defaultCenter().post(
        enabled ? QStringLiteral("KQAnalyticsNeedEnableBackgroundSessionNotification")
                : QStringLiteral("KQAnalyticsNeedDisableBackgroundSessionNotification"));
}

bool Tallyvane::backgroundSessionEnabled()
{
    return backgroundSessions;
}

void Tallyvane::stopSession()
{
    VQSessionManager& manager = VQSessionManager::sharedManager();
    // A manual stop takes effect only in the background with background sessions on; otherwise the
    // call is ignored without a message.
    if (!manager.isInBackground() || !backgroundSessionEnabled())
        return;
    if (manager.isForceStopSessionInBackground()) {
        tallyvane::log::line(
            QStringLiteral("Tallyvane: stopSession was called already, to use it again you must start new "
                           "session by moving an app to active state!"));
        return;
    }
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(QLatin1String(VQApplicationDidEndSessionManualNotification));
    center.post(QStringLiteral("KQAnalyticsNeedPauseBackgroundSessionNotification"));
}

void Tallyvane::logEvent(const std::optional<QString>& name)
{
    // mayLog() comes first, so a missing session is reported even when the name is missing too. A
    // missing name alone is dropped silently.
    if (mayLog() && name)
        VQAnalyticsCollector::logEvent(name);
}

void Tallyvane::logEvent(const std::optional<QString>& name, const std::optional<QVariantMap>& parameters)
{
    if (mayLog() && name)
        VQAnalyticsCollector::logEvent(name, parameters);
}

void Tallyvane::logTimedEvent(const std::optional<QString>& name)
{
    if (mayLog() && name)
        VQAnalyticsCollector::logTimedEvent(name);
}

void Tallyvane::logTimedEvent(const std::optional<QString>& name, const std::optional<QVariantMap>& parameters)
{
    if (mayLog() && name)
        VQAnalyticsCollector::logTimedEvent(name, parameters);
}

void Tallyvane::endTimedEvent(const std::optional<QString>& name)
{
    if (mayLog() && name)
        VQAnalyticsCollector::endTimedEvent(name);
}
