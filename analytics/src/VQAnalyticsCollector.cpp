/*
 * Turns calls from the game into events in the local store and passes them on to an optional
 * delegate. An ordinary event goes through `passesGate`, then `record`, which writes it under the
 * current session, and then `tellDelegate`; lifecycle events need only a started library, so they
 * are stored in the background too. `sessionEnd` and `appCrash` work on the store directly,
 * because they must look at existing records first, and they do not tell the delegate. Crash
 * capture is installed when the start notification arrives, and it also stores the crashes an
 * earlier run left in the defaults.
 */
#include "tallyvane/VQAnalyticsCollector.h"

#include "TallyvaneLog.h"

#include "VQAnalyticsCoreDataManager.h"
#include "VQAnalyticsDataAccess.h"
#include "VQEventBuilder.h"
#include "VQRuntime.h"
#include "VQSessionManager.h"
#include "VQStaticAnalyticsInfo.h"
#include "tallyvane/Tallyvane.h"

#include <platform/Defaults.h>
#include <platform/NotificationCenter.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <exception>
#include <mutex>

namespace tallyvane::detail {
std::terminate_handler& previousTerminateHandler();
}

namespace {

std::mutex collectorLock;  // serialises the rewriting of "session_end"
std::mutex delegateMutex;
std::shared_ptr<VQAnalyticsCollectorDelegate> delegate;

// Hands out a copy of the pointer, so that the delegate is called without the mutex held. It may
// therefore set another delegate from inside a call, and the old one stays alive until that call
// returns.
std::shared_ptr<VQAnalyticsCollectorDelegate> currentDelegate()
{
    std::lock_guard lock(delegateMutex);
    return delegate;
}

bool isStarted()
{
    return Tallyvane::appId().has_value();
}

// The gate of ordinary events, in its order; the name checks follow at the call.
bool passesGate()
{
    // The app id is checked first, so the session manager is not touched before the start. In the
    // background an event passes only with background sessions enabled, and a forced stop blocks
    // it even then.
    if (!isStarted())
        return false;
    VQSessionManager& manager = VQSessionManager::sharedManager();
    if (manager.isInBackground() && !Tallyvane::backgroundSessionEnabled())
        return false;
    return !manager.isForceStopSessionInBackground();
}

// Names chosen by the caller are stored with a closing dot: "win" becomes "win.". The typed and
// lifecycle events below are stored without one.
QString dotted(const QString& name)
{
    return name + u'.';
}

// The unit of work lives for this one event. `saveEvent` commits it, so there is no `save` here.
void record(const QString& storedName, const OptionalMap& parameters, const QString& session)
{
    VQUnitOfWork work = VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();
    VQEvent event = VQEventBuilder::createEvent(storedName, parameters, session);
    VQAnalyticsDBManager::sharedManager().eventDataAccess().saveEvent(event, work);
}

void record(const QString& storedName, const OptionalMap& parameters)
{
    // The session is asked for before the unit of work opens: asking may write a new session record.
    record(storedName, parameters, VQSessionManager::sharedManager().currentSession());
}

// Runs on the caller's thread, after the event was handed to the store. Without a delegate the
// call is skipped.
template <typename Call> void tellDelegate(Call call)
{
    if (auto target = currentDelegate())
        call(*target);
}

// Start and end of a timed event are stored under the same name, and only this flag tells them
// apart. `insert` replaces a value the caller may have put under the same key; without event data
// the map holds the flag alone.
QVariantMap timed(const OptionalMap& eventData, bool end)
{
    QVariantMap parameters = eventData.value_or(QVariantMap{});
    parameters.insert(QStringLiteral("end_timed_event"), end);
    return parameters;
}

// Null until `installCrashCapture` stores here the handler that its own one replaces.
std::terminate_handler previousTerminate = nullptr;

}  // namespace

std::terminate_handler& tallyvane::detail::previousTerminateHandler()
{
    return previousTerminate;
}

// ---- named events ----

void VQAnalyticsCollector::logEvent(const OptionalText& name)
{
    if (!passesGate() || !name)
        return;
    record(dotted(*name), std::nullopt);
    tellDelegate([&](auto& d) { d.logEvent(dotted(*name)); });
}

// Missing event data reaches the event builder as missing, while the delegate gets an empty map
// instead.
void VQAnalyticsCollector::logEvent(const OptionalText& name, const OptionalMap& eventData)
{
    if (!passesGate() || !name)
        return;
    record(dotted(*name), eventData);
    tellDelegate([&](auto& d) { d.logEvent(dotted(*name), eventData.value_or(QVariantMap{})); });
}

void VQAnalyticsCollector::logTimedEvent(const OptionalText& name)
{
    if (!passesGate() || !name)
        return;
    record(dotted(*name), timed(std::nullopt, false));
    tellDelegate([&](auto& d) { d.logTimedEvent(dotted(*name)); });
}

// The flag from `timed` goes to the store only; the delegate receives the caller's data as it was.
void VQAnalyticsCollector::logTimedEvent(const OptionalText& name, const OptionalMap& eventData)
{
    if (!passesGate() || !name)
        return;
    record(dotted(*name), timed(eventData, false));
    tellDelegate([&](auto& d) { d.logTimedEvent(dotted(*name), eventData.value_or(QVariantMap{})); });
}

void VQAnalyticsCollector::endTimedEvent(const OptionalText& name)
{
    if (!passesGate() || !name)
        return;
    record(dotted(*name), timed(std::nullopt, true));
    tellDelegate([&](auto& d) { d.endTimedEvent(dotted(*name)); });
}

// Stored just like `logEvent` with data. The delegate's `custom` takes no name, so the name
// travels inside its map as "custom_event_name", replacing an entry the caller had under that key.
void VQAnalyticsCollector::customEvent(const OptionalText& name, const OptionalMap& eventData)
{
    if (!passesGate() || !name)
        return;
    record(dotted(*name), eventData);
    tellDelegate([&](auto& d) {
        QVariantMap parameters = eventData.value_or(QVariantMap{});
        parameters.insert(QStringLiteral("custom_event_name"), dotted(*name));
        d.custom(parameters);
    });
}

// ---- typed game events ----

void VQAnalyticsCollector::sceneStartWithId(qint64 id, const OptionalText& name)
{
    if (!passesGate() || !name)
        return;
    // The texts go into one `arg` call, which fills all places at once, so a "%2" inside a name is
    // not taken for a placeholder. For the name "Cave" and the id 7 the stored name is the
    // SCENE_START text followed by ".Cave.7".
    record(QStringLiteral("%1.%2.%3").arg(QLatin1String(SCENE_START), *name, QString::number(id)), std::nullopt);
    tellDelegate([&](auto& d) { d.sceneStartWithName(*name, id); });
}

void VQAnalyticsCollector::buttonClickWithName(const OptionalText& name)
{
    if (!passesGate() || !name)
        return;
    record(QStringLiteral("%1.%2").arg(QLatin1String(BUTTON_CLICK), *name), std::nullopt);
    tellDelegate([&](auto& d) { d.buttonClickWithName(*name); });
}

void VQAnalyticsCollector::levelStartWithName(const OptionalText& name, const OptionalText& mode)
{
    // Name and mode are both part of the stored name, so the event is dropped when either is
    // missing. The win and lose events follow the same rule.
    if (!passesGate() || !name || !mode)
        return;
    record(QStringLiteral("%1.%2.%3").arg(QLatin1String(LEVEL_START), *name, *mode), std::nullopt);
    tellDelegate([&](auto& d) { d.levelStartWithName(*name, *mode); });
}

void VQAnalyticsCollector::levelWinWithName(const OptionalText& name, const OptionalText& mode)
{
    if (!passesGate() || !name || !mode)
        return;
    record(QStringLiteral("%1.%2.%3").arg(QLatin1String(LEVEL_WIN), *name, *mode), std::nullopt);
    tellDelegate([&](auto& d) { d.levelWinWithName(*name, *mode); });
}

void VQAnalyticsCollector::levelLoseWithName(const OptionalText& name, const OptionalText& mode)
{
    if (!passesGate() || !name || !mode)
        return;
    record(QStringLiteral("%1.%2.%3").arg(QLatin1String(LEVEL_LOSE), *name, *mode), std::nullopt);
    tellDelegate([&](auto& d) { d.levelLoseWithName(*name, *mode); });
}

void VQAnalyticsCollector::lootAppendWithName(const OptionalText& name, qint64 volume)
{
    if (!passesGate() || !name)
        return;
    record(QStringLiteral("%1.%2.%3").arg(QLatin1String(LOOT_APPEND), *name, QString::number(volume)), std::nullopt);
    tellDelegate([&](auto& d) { d.lootAppendWithName(*name, volume); });
}

void VQAnalyticsCollector::lootConsumeWithName(const OptionalText& name, qint64 volume, const OptionalText& target)
{
    if (!passesGate() || !name || !target)
        return;
    // The target comes last: "gold", 50 and "sword" give the LOOT_CONSUME text followed by
    // ".gold.50.sword".
    record(QStringLiteral("%1.%2.%3.%4").arg(QLatin1String(LOOT_CONSUME), *name, QString::number(volume), *target),
           std::nullopt);
    tellDelegate([&](auto& d) { d.lootConsumeWithName(*name, volume, *target); });
}

void VQAnalyticsCollector::gameOverWithMode(const OptionalText& mode)
{
    if (!passesGate() || !mode)
        return;
    record(QStringLiteral("%1.%2").arg(QLatin1String(GAME_OVER), *mode), std::nullopt);
    tellDelegate([&](auto& d) { d.gameOverWithMode(*mode); });
}

// ---- lifecycle events ----

void VQAnalyticsCollector::appInstall()
{
    if (!isStarted())
        return;
    record(QLatin1String(APP_INSTALL), QVariantMap{});
    tellDelegate([](auto& d) { d.appInstall(); });
}

void VQAnalyticsCollector::appOpen()
{
    if (!isStarted())
        return;
    record(QLatin1String(APP_OPEN), QVariantMap{});
    tellDelegate([](auto& d) { d.appStart(); });
}

void VQAnalyticsCollector::appInfo()
{
    if (!isStarted())
        return;
    record(QLatin1String(APP_INFO), VQStaticAnalyticsInfo::appInfo());
    tellDelegate([](auto& d) { d.appInfo(); });
}

void VQAnalyticsCollector::geoInfo()
{
    if (!isStarted())
        return;
    record(QLatin1String(GEO_INFO), VQStaticAnalyticsInfo::geoInfo());
    tellDelegate([](auto& d) { d.geoInfo(); });
}

void VQAnalyticsCollector::deviceInfo()
{
    if (!isStarted())
        return;
    record(QLatin1String(DEVICE_INFO), VQStaticAnalyticsInfo::deviceInfo());
    tellDelegate([](auto& d) { d.deviceInfo(); });
}

// Keeps one "session_end" event per session: the first call inserts it and later calls rewrite it
// with the new time. The lock spans the search and the write, as two threads could otherwise both
// find nothing and both insert.
void VQAnalyticsCollector::sessionEnd()
{
    if (!isStarted())
        return;
    VQSessionManager& manager = VQSessionManager::sharedManager();
    std::lock_guard lock(collectorLock);
    // Asked for before the unit of work opens, since this may write a session record of its own.
    const QString current = manager.currentSession();
    auto& db = VQAnalyticsDBManager::sharedManager();
    VQUnitOfWork work = VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();

    // This first read begins the write transaction that `saveEvent` commits, so no other writer
    // can get in between.
    QList<VQSSID> active = db.ssidDataAccess().allSSIDWithStatus(VQSessionStatusActive, work);
    active.removeIf([&](const VQSSID& r) { return r.name != current; });
    if (active.size() != 1)
        TV_WARN(
            QStringLiteral("Session inconsistency! Application must have one active session with current session id "
                           "only but has %1")
                .arg(active.size()));

    QList<VQEvent> ends;
    // Events without a session or body are passed over, and one with broken JSON is reported but
    // stays in the store.
    for (const VQEvent& event : db.eventDataAccess().eventsForSSIDString(current, work)) {
        if (event.ssid.isEmpty() || event.body.isEmpty())
            continue;
        const QJsonDocument body = QJsonDocument::fromJson(event.body.toUtf8());
        if (!body.isObject()) {
            TV_WARN(QStringLiteral("event body isn't a valid json format %1").arg(event.body));
            continue;
        }
        if (body.object().value(QStringLiteral("event")).toString() == QLatin1String(SESSION_END))
            ends.append(event);
    }
    // Only a warning: the first event found is rewritten below and the others are left as they
    // are.
    if (ends.size() > 1)
        TV_WARN(QStringLiteral("amount of end_session events for session %1 is %2, but must be 0 or 1 only!")
                    .arg(current)
                    .arg(ends.size()));

    // Without an active record (only after a store failure) the session counts as just begun.
    const qint64 since = active.isEmpty() ? qint64(VQRuntime::now()) : active.first().changeStatusSeconds();
    // The fraction is cut off: a record changed at 1000 and a clock at 1090.7 give 90. Every
    // `setStatus` renews the record's time, so this counts from the last status change.
    const qint64 timeOn = qint64(VQRuntime::now() - double(since));
    // 1 means that the session ran in the background with background sessions enabled; 0 covers
    // all other cases.
    const int type = manager.isInBackground() && Tallyvane::backgroundSessionEnabled() ? 1 : 0;
    const QVariantMap parameters{{QStringLiteral("time_on"), timeOn}, {QStringLiteral("type"), type}};

    VQEvent event =
        ends.isEmpty() ? VQEventBuilder::createEvent(QLatin1String(SESSION_END), parameters, current) : ends.first();
    // The event keeps its row id, which makes `saveEvent` update the row instead of adding a
    // second one.
    if (!ends.isEmpty())
        event.body = VQEventBuilder::createEventBody(QLatin1String(SESSION_END), parameters);
    db.eventDataAccess().saveEvent(event, work);
}

// ---- crashes ----

void VQAnalyticsCollector::appCrash(const OptionalText& crashText, const QString& session)
{
    if (!crashText || !isStarted())
        return;
    auto& db = VQAnalyticsDBManager::sharedManager();
    VQUnitOfWork work = VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();
    // A session whose record is gone (already sent) gets a done record, so that the crash is uploaded too.
    const bool hasRecord = !db.ssidDataAccess().ssidWithName(session, work).isEmpty();
    VQEvent event = VQEventBuilder::createEvent(QLatin1String(APP_CRASH),
                                                QVariantMap{{QStringLiteral("stacktrace"), *crashText}}, session);
    // `setStatus` does not commit. `saveEvent` below commits both changes in one transaction, so
    // the crash and its session record are stored together or not at all.
    if (!hasRecord)
        db.ssidDataAccess().setStatus(session, VQSessionStatusDone, work);
    db.eventDataAccess().saveEvent(event, work);
}

void VQAnalyticsCollector::setAnalyticsCollectorDelegate(std::shared_ptr<VQAnalyticsCollectorDelegate> target)
{
    std::lock_guard lock(delegateMutex);
    delegate = std::move(target);
}

std::shared_ptr<VQAnalyticsCollectorDelegate> VQAnalyticsCollector::collectorDelegate()
{
    return currentDelegate();
}

void VQAnalyticsCollector::subscribeToCrash()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto& center = platform::NotificationCenter::defaultCenter();
        // The observer's id is known only once `addObserver` has returned, yet the callback needs
        // it to remove itself. The shared holder is captured first and filled in afterwards.
        auto id = std::make_shared<platform::NotificationCenter::ObserverId>(0);
        *id = center.addObserver(nullptr, QLatin1String(VQTallyvaneDidStartNotification), [id](const auto&) {
            platform::NotificationCenter::defaultCenter().removeObserver(*id);
            installCrashCapture();
        });
    });
}

// Must run once, and after the start. A second run would take our own handler for the previous
// one, and without an app id `appCrash` would store nothing while the log is still removed.
void VQAnalyticsCollector::installCrashCapture()
{
    previousTerminate = std::set_terminate(&kq_catch_unhandled_exception);
    platform::Defaults& defaults = platform::Defaults::standard();
    const auto stored = defaults.object(QLatin1String(kKQCrashLogKey));
    if (!stored)
        return;
    // The keys are session ids and the values crash texts, so each crash is filed under the
    // session it happened in, not the current one.
    const QVariantMap crashes = stored->toMap();
    for (auto it = crashes.cbegin(); it != crashes.cend(); ++it)
        appCrash(it.value().toString(), it.key());
    // Removed only after the loop, so if the process ends halfway the log is still there for the
    // next start.
    defaults.remove(QLatin1String(kKQCrashLogKey));
    defaults.synchronize();
}
