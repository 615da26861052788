/*
 * Drives the life of analytics sessions: opens one at start, closes and uploads it when the window
 * loses focus, and opens the next. Notifications reach the manager through the observers made in
 * setup, and the handlers record events, swap the session and start uploads. The current and
 * previous session ids are shared under sessionMutex_, while the session records hold the matching
 * status. A closing session must get its last event before the swap, because the swap makes a new
 * id current.
 */
#include "VQSessionManager.h"

#include "TallyvaneLog.h"

#include "VQAnalyticsDataAccess.h"
#include "VQReachability.h"
#include "VQRecords.h"
#include "VQRuntime.h"
#include "VQStaticAnalyticsInfo.h"
#include "VQUploadError.h"
#include "tallyvane/Tallyvane.h"
#include "tallyvane/VQAnalyticsCollector.h"

#include <platform/NotificationCenter.h>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QUuid>

namespace {

QString newSessionId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

VQAnalyticsSSIDDataAccess& records()
{
    return VQAnalyticsDBManager::sharedManager().ssidDataAccess();
}

}  // namespace

VQSessionManager& VQSessionManager::sharedManager()
{
    // Allocated and not deleted, so no destructor runs during static teardown at exit.
    static VQSessionManager* manager = new VQSessionManager;  // lives as long as the process
    return *manager;
}

void VQSessionManager::subscribeToStart()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto& center = platform::NotificationCenter::defaultCenter();
        // The observer removes itself, but its id is known only after addObserver returns; the
        // shared holder lets the lambda read it later.
        auto id = std::make_shared<platform::NotificationCenter::ObserverId>(0);
        *id = center.addObserver(nullptr, QLatin1String(VQTallyvaneDidStartNotification), [id](const auto&) {
            platform::NotificationCenter::defaultCenter().removeObserver(*id);
            sharedManager().applicationDidFinishLaunching();
        });
    });
}

VQSessionManager::VQSessionManager()
{
    // The first call may come from any thread, so the manager moves itself to the application's
    // thread before it creates children and observers.
    if (auto* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
    // Created without a parent on purpose: Qt cannot move an object that has one, and a parent
    // must live on the same thread as its child.
    reachability_ = new VQReachability;
    reachability_->moveToThread(thread());
    reachability_->setParent(this);
    reachability_->startNotifier();
    setup();
}

void VQSessionManager::setup()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QLatin1String(kTallyvaneReachabilityChangedNotification),
                       [this](const auto&) { changedInternetConnection(); });
    center.addObserver(this, QLatin1String(VQApplicationDidEndSessionManualNotification),
                       [this](const auto&) { applicationDidEnterBackgroundManual(); });
    center.addObserver(this, QLatin1String(NSWindowDidResignKeyNotification), [this](const auto&) { loseActive(); });
    center.addObserver(this, QLatin1String(NSWindowDidBecomeKeyNotification), [this](const auto&) { regainActive(); });
    center.addObserver(this, QLatin1String(NSApplicationWillTerminateNotification),
                       [this](const auto&) { loseActive(); });
    platform::installWindowNotifications();
}

QString VQSessionManager::currentSession()
{
    std::lock_guard lock(sessionMutex_);
    // Check, creation and save share one lock, so two first callers get the same id and one
    // record.
    if (!currentSession_) {
        currentSession_ = newSessionId();
        records().saveOrUpdateSSID(*currentSession_, VQSessionStatusActive);
    }
    return *currentSession_;
}

void VQSessionManager::setCurrentSession(const QString& session)
{
    std::lock_guard lock(sessionMutex_);
    currentSession_ = session;
    records().saveOrUpdateSSID(session, VQSessionStatusActive);
}

// The new session becomes current before the old one is marked done. The old id is returned so
// that the caller can upload it.
QString VQSessionManager::resetCurrentActiveSession()
{
    const QString old = currentSession();
    setCurrentSession(newSessionId());
    records().saveOrUpdateSSID(old, VQSessionStatusDone);
    return old;
}

std::optional<QString> VQSessionManager::previousSession() const
{
    std::lock_guard lock(sessionMutex_);
    return previousSession_;
}

void VQSessionManager::sendStartEvents()
{
    VQAnalyticsCollector::deviceInfo();
    VQAnalyticsCollector::geoInfo();
    VQAnalyticsCollector::appInfo();
    // Records a session end right away; the timer's first one comes only after 5000 ms.
    VQAnalyticsCollector::sessionEnd();
}

void VQSessionManager::endSessionEvent()
{
    if (!isInBackground())
        VQAnalyticsCollector::sessionEnd();
}

void VQSessionManager::startTimer()
{
    // A non-zero id means the repeating timer already runs; a second one would double the
    // session-end events.
    if (timer_ != 0)
        return;
    timer_ = VQRuntime::timers().schedule(
        5000, [this] { endSessionEvent(); }, true);
}

void VQSessionManager::applicationDidFinishLaunching()
{
    if (started_)
        return;
    started_ = true;
    startTimer();
    (void)currentSession();
    // Leftover sessions are sent only from the second launch on; the first launch records an
    // install instead.
    if (VQStaticAnalyticsInfo::isFirstApplicationLaunch()) {
        VQAnalyticsCollector::appInstall();
        VQStaticAnalyticsInfo::applicationDidFirstLaunch();
    } else {
        startSendAllInactiveSessions();
    }
    VQAnalyticsCollector::appOpen();
    sendStartEvents();
}

void VQSessionManager::loseActive()
{
    resignedActive_ = true;
    // Opens the latch so that the next regainActive does its work.
    latch_ = false;
    // Taken before the reset below, which replaces the current id; regainActive needs the closed
    // one.
    const QString current = currentSession();
    {
        std::lock_guard lock(sessionMutex_);
        previousSession_ = current;
    }
    // Must come before the reset, while the closing session is still current.
    VQAnalyticsCollector::sessionEnd();
    resetAndSendCurrentActiveSession();
    if (Tallyvane::backgroundSessionEnabled())
        sendStartEvents();
}

void VQSessionManager::resetAndSendCurrentActiveSession()
{
    const QString old = resetCurrentActiveSession();
    // There are three outcomes: success and library errors 99 or 100 are final at once, and any
    // other error gets one retry. Each path emits closedSessionUploadFinished once, when its
    // outcome is final.
    sendSession(old, [this, old](const std::optional<VQUploadError>& error) {
        if (!error) {
            emit closedSessionUploadFinished(old, true);
            return;
        }
        if (error->isLibraryError(100) || error->isLibraryError(99)) {
            tallyvane::log::line(QStringLiteral("Tallyvane: Wasn't able to send last active session, error:%1")
                                     .arg(error->description()));
            emit closedSessionUploadFinished(old, false);
            return;
        }
        tallyvane::log::line(
            QStringLiteral("Tallyvane: Wasn't able to send last active session, will try again one more "
                           "time, error:%1")
                .arg(error->description()));
        // The timer fires on the GUI thread after 10000 ms, so the second attempt is passed on to
        // a pool thread.
        VQRuntime::after(10000, [this, old] {
            QThreadPool::globalInstance()->start([this, old] {
                sendSession(old, [this, old](const std::optional<VQUploadError>& again) {
                    if (again)
                        tallyvane::log::line(QStringLiteral("Tallyvane: Wasn't able to send last active session the "
                                                            "second time, error:%1")
                                                 .arg(again->description()));
                    emit closedSessionUploadFinished(old, !again);
                });
            });
        });
    });
}

void VQSessionManager::regainActive()
{
    // Repeated focus notifications stop here until loseActive clears the latch again.
    if (latch_)
        return;
    resignedActive_ = false;
    latch_ = true;
    const std::optional<QString> previous = previousSession();
    // No session was closed by a loss of focus yet, as with the first focus after launch, so there
    // is nothing to restart.
    if (!previous)
        return;
    if (Tallyvane::backgroundSessionEnabled()) {
        // Makes sure the session whose data may be deleted next is not the current one.
        if (*previous == currentSession())
            (void)resetCurrentActiveSession();
        // forceStop_ spares the previous session's data for one return to focus, then is cleared.
        if (!forceStop_)
            VQAnalyticsDBManager::sharedManager().deleteAllDataForSession(*previous);
        forceStop_ = false;
    }
    // Keeps the same id but writes its record again, as active and with a fresh time. The inner
    // call releases sessionMutex_ before the outer one takes it.
    setCurrentSession(currentSession());
    VQAnalyticsCollector::appOpen();
    sendStartEvents();
    startSendAllInactiveSessions();
}

void VQSessionManager::applicationDidEnterBackgroundManual()
{
    if (!Tallyvane::backgroundSessionEnabled())
        return;
    // As in loseActive, the end event comes first, then the swap, then the upload of the old id,
    // and the start events go to the new session. Here a failed upload is only logged, without a
    // retry.
    VQAnalyticsCollector::sessionEnd();
    const QString old = resetCurrentActiveSession();
    sendSession(old, [](const std::optional<VQUploadError>& error) {
        if (error)
            tallyvane::log::line(QStringLiteral("Tallyvane: an error occurred at sending last active session %1")
                                     .arg(error->description()));
    });
    sendStartEvents();
    // Tells the next regainActive to keep the previous session's data.
    if (isInBackground())
        forceStop_ = true;
}

void VQSessionManager::changedInternetConnection()
{
    // A change may also mean the network was lost, so uploads start only with an app id set and a
    // reachable network.
    if (!Tallyvane::appId() || VQReachability::currentStatus() == VQReachability::NotReachable)
        return;
    startSendAllInactiveSessions();
}
