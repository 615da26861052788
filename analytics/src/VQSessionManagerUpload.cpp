/*
 * Turns stored sessions into uploads and works through the backlog one session at a time. A pass
 * first repairs stale records, then picks the done session that has waited longest, marks it
 * sending in the same transaction that builds its request, and sends it. The reply's completion
 * writes the outcome to the store and schedules the next pass or ends the loop. The session status
 * in the store decides who may send, while an in-memory count of outstanding requests keeps the
 * repair step from reopening a session whose reply is still due. The manager lock covers only the
 * loop flag and request building, so it is free again when a completion runs.
 */
#include "VQSessionManager.h"

#include "TallyvaneLog.h"
#include "VQAnalyticsQueue.h"

#include "VQAnalyticsDataAccess.h"
#include "VQRuntime.h"
#include "VQSessionRequest.h"
#include "VQUploadError.h"

#include <QHash>

#include <algorithm>

namespace {

// Guards inFlight, which is changed by the code that builds requests and by the completions of
// replies.
std::mutex inFlightMutex;
// Sessions whose request is out in this process, with the number of their requests: a pass may send a
// session again between a failed request's write-back and the end of its completion.
QHash<QString, int> inFlight;

// Counts requests rather than flagging sessions. If a failed request has written its session back
// to done and a pass sends it again before the first completion finishes, the count goes 1, 2, 1,
// and the session stays in flight until the second reply is handled.
void setInFlight(const QString& session, bool out)
{
    std::lock_guard lock(inFlightMutex);
    if (out) {
        ++inFlight[session];
        return;
    }
    // Look the entry up rather than using operator[], so that an unmatched release creates no
    // entry. The entry goes away at zero because isInFlight tests only for presence.
    const auto it = inFlight.find(session);
    if (it != inFlight.end() && --it.value() <= 0)
        inFlight.erase(it);
}

bool isInFlight(const QString& session)
{
    std::lock_guard lock(inFlightMutex);
    return inFlight.contains(session);
}

// After 200 or 400: exactly the events of the request go; the record goes with them unless events were
// stored meanwhile (then it waits, done, for the next upload).
void deleteSentEvents(const VQSessionRequest& request)
{
    auto& db = VQAnalyticsDBManager::sharedManager();
    // One unit of work holds the deletes and the decision about the record, so a single save
    // stores both together.
    VQUnitOfWork work = VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();
    db.eventDataAccess().deleteEvents(request.eventIds, work);
    // Asked through the same work after the delete, so what is found here are events the request
    // did not carry. For example, if events 1 to 3 were sent and 4 arrived during the upload, 4
    // remains and the record goes back to done instead of being deleted.
    if (db.eventDataAccess().eventsForSSIDString(request.session, work).isEmpty())
        db.ssidDataAccess().deleteSSID(request.session, work);
    else
        db.ssidDataAccess().setStatus(request.session, VQSessionStatusDone, work);
    QString error;
    if (!work.save(&error))
        tallyvane::log::line(QStringLiteral("Tallyvane: %1").arg(error));
}

}  // namespace

std::optional<VQSessionRequest> VQSessionManager::createRequestWithSession(const QString& session,
                                                                           std::optional<VQUploadError>* error)
{
    if (session.isEmpty())
        TV_WARN(QStringLiteral("session should not be nil"));
    // Held from the status check inside the builder to the save below. Two callers asking for the
    // same session are thereby put in order, and the second one finds it already marked sending.
    std::lock_guard lock(mutex_);
    // Building the request and marking the session sending are one transaction: a second upload of the
    // same session meanwhile fails with "sending already".
    VQUnitOfWork work = VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();
    // A refusal leaves `request` empty and the reason in `error`; nothing is marked sending or in
    // flight in that case.
    std::optional<VQSessionRequest> request = VQSessionRequestBuilder().buildRequestForSession(session, work, error);
    if (request) {
        VQAnalyticsDBManager::sharedManager().ssidDataAccess().setStatus(session, VQSessionStatusSending, work);
        QString reason;
        // Without a stored sending mark the request must not go out, because another caller could
        // build the same one. It is dropped and reported as code 99, which ends the resend loop
        // instead of scheduling a retry.
        if (!work.save(&reason)) {
            tallyvane::log::line(QStringLiteral("Tallyvane: %1").arg(reason));
            if (error)
                *error = tallyvaneError(99, QStringLiteral("Was not able to create request for session %1 because of "
                                                           "a store failure")
                                                .arg(session));
            return std::nullopt;
        }
        // Registered only after the save succeeded, so each count has a request handed to the
        // caller. The caller must send it, since only the reply handler in sendSession takes the
        // count down again.
        setInFlight(session, true);
    }
    return request;
}

void VQSessionManager::sendSession(const QString& session,
                                   std::function<void(const std::optional<VQUploadError>&)> completion)
{
    if (!completion)
        TV_WARN(QStringLiteral("Completion block must be provided"));
    std::optional<VQUploadError> error;
    const std::optional<VQSessionRequest> request = createRequestWithSession(session, &error);
    // No request was built, so the completion runs here, synchronously on the caller's thread.
    // createRequestWithSession has already released mutex_, which lets the completion take it, as
    // endResendLoop does.
    if (!request) {
        if (completion)
            completion(error);
        return;
    }
    // The lambda keeps its own copy of the request because this function returns before the reply
    // arrives; the event ids in it are needed for the delete. Library code 100 drops the events
    // just as success does, so they are not sent again, while other failures put the session back
    // to done for a later attempt.
    request->sendAsync([request = *request, completion](const std::optional<VQUploadError>& failure) {
        if (!failure || failure->isLibraryError(100))
            deleteSentEvents(request);
        else
            VQAnalyticsDBManager::sharedManager().ssidDataAccess().saveOrUpdateSSID(request.session,
                                                                                    VQSessionStatusDone);
        // Must follow the store update above. Released earlier, a session still recorded as
        // sending for over 30 seconds would look like a leftover to resetAllInactiveSessions. The
        // caller's completion comes last, so it finds the outcome already handled.
        setInFlight(request.session, false);
        if (completion)
            completion(failure);
    });
}

// The flag is tested and set under one lock, so of several simultaneous callers just one queues a
// pass. It stays set across the delays between passes and is cleared only by endResendLoop.
void VQSessionManager::startSendAllInactiveSessions()
{
    {
        std::lock_guard lock(mutex_);
        if (isSendingDoneSessions_)
            return;
        isSendingDoneSessions_ = true;
    }
    VQAnalyticsQueue::addTask([this] { sendAllInactiveSessions(); });
}

// The timer callback does no work of its own; it only queues the pass, which then runs on the
// serial queue.
void VQSessionManager::scheduleNextPass(qint64 delayMs)
{
    VQRuntime::after(delayMs,
                     [this] { VQAnalyticsQueue::addTaskOnSerialQueue([this] { sendAllInactiveSessions(); }); });
}

void VQSessionManager::endResendLoop()
{
    std::lock_guard lock(mutex_);
    isSendingDoneSessions_ = false;
}

bool VQSessionManager::isSendingDoneSessions()
{
    std::lock_guard lock(mutex_);
    return isSendingDoneSessions_;
}

// Handles at most one session and relies on the completion to continue. Every path has to end in
// either scheduleNextPass or endResendLoop; otherwise the running flag would stay set and
// startSendAllInactiveSessions would return early from then on.
void VQSessionManager::sendAllInactiveSessions()
{
    // Runs before the selection so that sessions left over from an earlier run are already done
    // when the oldest is chosen.
    resetAllInactiveSessions();
    const std::optional<QString> oldest = getOldestDoneSession();
    if (!oldest) {
        endResendLoop();
        return;
    }
    sendSession(*oldest, [this](const std::optional<VQUploadError>& error) {
        // After a success the next session follows in 1 second. Code 99 means no request could be
        // built, and the loop stops until it is started again. Code 100 and other failures wait 60
        // seconds.
        if (!error) {
            scheduleNextPass(1000);
        } else if (error->isLibraryError(99)) {
            endResendLoop();
        } else if (error->isLibraryError(100)) {
            scheduleNextPass(60000);
        } else {
            tallyvane::log::line(
                QStringLiteral("Tallyvane: error while sending old session, will repeat in %1 reason %2")
                    .arg(QString::asprintf("%f", 60.0), error->description()));
            scheduleNextPass(60000);
        }
    });
}

void VQSessionManager::resetAllInactiveSessions()
{
    const QString current = currentSession();  // asked before the unit of work: asking may write a record
    auto& records = VQAnalyticsDBManager::sharedManager().ssidDataAccess();
    VQUnitOfWork work = VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();
    // Read once, so all records are measured against the same moment. A record that changed at 100
    // is 30 seconds old at 130 and is left alone; at 131 it is reset, provided no request for it
    // is out.
    const double now = VQRuntime::now();
    for (const VQSSID& record : records.allSSIDWithStatus(VQSessionStatusSending, work)) {
        // A request still out in this process is not a leftover of an earlier run.
        if (now - double(record.changeStatusSeconds()) > 30.0 && !isInFlight(record.name)) {
            tallyvane::log::line(
                QStringLiteral("Tallyvane: session %1 with sending state but time is out for, will reset "
                               "to done one, it might occurr when app exited unexpectedly when session "
                               "was sending")
                    .arg(record.name));
            records.setStatus(record.name, VQSessionStatusDone, work);
        }
    }
    for (const VQSSID& record : records.allSSIDWithStatus(VQSessionStatusActive, work)) {
        // The current session is the one legitimate active record; resetting it would allow an
        // upload while it is still collecting events.
        if (record.name != current) {
            tallyvane::log::line(
                QStringLiteral("Tallyvane: session %1 with active state but it's not current session, will "
                               "reset to done one, it might occurr when app exited unexpectedly when "
                               "session was active")
                    .arg(record.name));
            records.setStatus(record.name, VQSessionStatusDone, work);
        }
    }
    QString error;
    if (!work.save(&error))
        tallyvane::log::line(QStringLiteral("Tallyvane: %1").arg(error));
}

std::optional<QString> VQSessionManager::getOldestDoneSession()
{
    VQUnitOfWork work = VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();
    QList<VQSSID> done =
        VQAnalyticsDBManager::sharedManager().ssidDataAccess().allSSIDWithStatus(VQSessionStatusDone, work);
    if (done.isEmpty())
        return std::nullopt;
    // Ascending by the time of the last status change, so the session that has waited longest
    // comes first. Equal times keep the order in which the store returned them.
    std::stable_sort(done.begin(), done.end(), [](const VQSSID& a, const VQSSID& b) {
        return a.changeStatusSeconds() < b.changeStatusSeconds();
    });
    return done.first().name;
}
