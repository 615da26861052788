/*
 * Reads and writes the two tables of the store, events and session records, through SQL run inside
 * a caller's unit of work. Reads leave the transaction open, and so does `setStatus`; the other
 * writing methods commit, and with that also commit whatever the same unit of work did before. A
 * failure is logged and rolls back everything not yet saved, and no error reaches the caller.
 * `VQAnalyticsDBManager` holds one access object for each table and lets either be replaced.
 */
#include "VQAnalyticsDataAccess.h"

#include "StoreConnection.h"
#include "TallyvaneLog.h"

#include "VQRuntime.h"

using tallyvane::detail::SqlQuery;

namespace {

void logStoreError(const QString& error)
{
    tallyvane::log::line(QStringLiteral("Tallyvane: %1").arg(error));
}

// Saves and logs a failure with the plain "Tallyvane: <reason>" line.
void saveLogged(VQUnitOfWork& context)
{
    QString error;
    if (!context.save(&error))
        logStoreError(error);
}

// Runs a statement that changes the store, then saves; a failure is logged and rolled back.
void execAndSave(SqlQuery& query, VQUnitOfWork& context)
{
    if (!query.exec()) {
        logStoreError(query.error());
        context.rollback();
        return;
    }
    saveLogged(context);
}

void deleteEverything(const char* sql)
{
    // The query is declared after the unit of work and so is destroyed before it, while the
    // connection is still held. The same order applies wherever both are local.
    VQUnitOfWork context = VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();
    SqlQuery remove(context, sql);
    execAndSave(remove, context);
}

QList<VQSSID> readRecords(SqlQuery& query)
{
    QList<VQSSID> records;
    // The columns are read by position, so every query passed in must select id, name, status and
    // changeStatusTime in this order.
    while (query.next())
        records.append(VQSSID{query.int64(0), query.text(1), int(query.int64(2)), query.real(3)});
    // A read that fails halfway gives an empty list, not the rows read so far. To the caller it
    // looks the same as no match; only the log tells the difference.
    if (query.failed()) {
        logStoreError(query.error());
        return {};
    }
    return records;
}

}  // namespace

// ---- events ----

void VQAnalyticsEventDataAccessDefault::saveEvent(VQEvent& event, VQUnitOfWork& context)
{
    QString error;
    bool ok = false;
    qint64 insertedId = 0;
    // An id of 0 marks an event that has no row yet. An event that came from `eventsForSSIDString`
    // carries its row id and is updated in place.
    if (event.objectId == 0) {
        SqlQuery insert(context, "INSERT INTO VQEvent (ssid, body) VALUES (?1, ?2)");
        ok = insert.bind(1, event.ssid).bind(2, event.body).exec();
        error = insert.error();
        insertedId = ok ? insert.lastInsertId() : 0;
    } else {
        SqlQuery update(context, "UPDATE VQEvent SET ssid = ?1, body = ?2 WHERE id = ?3");
        ok = update.bind(1, event.ssid).bind(2, event.body).bind(3, event.objectId).exec();
        error = update.error();
    }
    if (ok) {
        // Commits earlier steps of this unit of work too; `appCrash` relies on this for the
        // session record it sets beforehand.
        ok = context.save(&error);
        // Set only after the commit. If saving fails the event keeps the id 0, and another attempt
        // inserts it instead of updating a row that does not exist.
        if (ok && insertedId != 0)
            event.objectId = insertedId;
    } else {
        context.rollback();
    }
    if (!ok)
        tallyvane::log::line(QStringLiteral("Tallyvane: Warning! Wasn't able to save event with reason %1").arg(error));
}

QList<VQEvent> VQAnalyticsEventDataAccessDefault::eventsForSSIDString(const QString& ssid, VQUnitOfWork& context)
{
    // Ordered by row id, so that the first match is the same row every time; `sessionEnd` rewrites
    // the first one it finds.
    SqlQuery query(context, "SELECT id, ssid, body FROM VQEvent WHERE ssid = ?1 ORDER BY id");
    query.bind(1, ssid);
    QList<VQEvent> events;
    while (query.next())
        events.append(VQEvent{query.int64(0), query.text(1), query.text(2)});
    if (query.failed()) {
        logStoreError(query.error());
        return {};
    }
    return events;
}

void VQAnalyticsEventDataAccessDefault::deleteEventsForSSIDString(const QString& ssid, VQUnitOfWork& context)
{
    SqlQuery remove(context, "DELETE FROM VQEvent WHERE ssid = ?1");
    remove.bind(1, ssid);
    execAndSave(remove, context);
}

void VQAnalyticsEventDataAccessDefault::deleteEvents(const QList<qint64>& objectIds, VQUnitOfWork& context)
{
    // Returns before the save, so an empty list also leaves earlier work of this unit uncommitted.
    if (objectIds.isEmpty())
        return;
    // The deletions share one transaction. With the ids 4, 5 and 6, a failure at 5 brings 4 back
    // and 6 is not tried. An id without a row deletes nothing and is no error.
    for (qint64 id : objectIds) {
        SqlQuery remove(context, "DELETE FROM VQEvent WHERE id = ?1");
        if (!remove.bind(1, id).exec()) {
            logStoreError(remove.error());
            context.rollback();
            return;
        }
    }
    saveLogged(context);
}

void VQAnalyticsEventDataAccessDefault::deleteAllObjects()
{
    deleteEverything("DELETE FROM VQEvent");
}

// ---- session records ----

void VQAnalyticsSSIDDataAccessDefault::saveOrUpdateSSID(const QString& ssid, int status)
{
    VQUnitOfWork context = VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();
    setStatus(ssid, status, context);
    // If `setStatus` failed it has already logged and rolled back. No transaction is running then,
    // so this save returns true and nothing is logged twice.
    saveLogged(context);
}

// Updates the session's record or adds one, and leaves the commit to the caller, who can store
// other changes with it. A failure rolls back those earlier changes as well.
void VQAnalyticsSSIDDataAccessDefault::setStatus(const QString& ssid, int status, VQUnitOfWork& context)
{
    const QList<VQSSID> records = ssidWithName(ssid, context);
    const double now = creationTime();
    bool ok = false;
    QString error;
    if (!records.isEmpty()) {
        // With several records under one name only the one with the lowest id is updated; the
        // others keep their status.
        if (records.size() > 1)
            TV_WARN(QStringLiteral(
                "Internal Inconsistency. SSID object for any ssid id should be only one at whole application"));
        SqlQuery update(context, "UPDATE VQSSID SET status = ?1, changeStatusTime = ?2 WHERE id = ?3");
        ok = update.bind(1, qint64(status)).bind(2, now).bind(3, records.first().objectId).exec();
        error = update.error();
    } else {
        SqlQuery insert(context, "INSERT INTO VQSSID (name, status, changeStatusTime) VALUES (?1, ?2, ?3)");
        ok = insert.bind(1, ssid).bind(2, qint64(status)).bind(3, now).exec();
        error = insert.error();
    }
    if (!ok) {
        logStoreError(error);
        context.rollback();
    }
}

QList<VQSSID> VQAnalyticsSSIDDataAccessDefault::allSSIDWithStatus(int status, VQUnitOfWork& context)
{
    SqlQuery query(context, "SELECT id, name, status, changeStatusTime FROM VQSSID WHERE status = ?1 ORDER BY id");
    query.bind(1, qint64(status));
    return readRecords(query);
}

QList<VQSSID> VQAnalyticsSSIDDataAccessDefault::allSSID(VQUnitOfWork& context)
{
    SqlQuery query(context, "SELECT id, name, status, changeStatusTime FROM VQSSID ORDER BY id");
    return readRecords(query);
}

QList<VQSSID> VQAnalyticsSSIDDataAccessDefault::ssidWithName(const QString& ssid, VQUnitOfWork& context)
{
    SqlQuery query(context, "SELECT id, name, status, changeStatusTime FROM VQSSID WHERE name = ?1 ORDER BY id");
    query.bind(1, ssid);
    return readRecords(query);
}

// Deletes this one row by its id, while `deleteSSID` removes every record with the name,
// duplicates included.
void VQAnalyticsSSIDDataAccessDefault::deleteSSIDObject(const VQSSID& record, VQUnitOfWork& context)
{
    SqlQuery remove(context, "DELETE FROM VQSSID WHERE id = ?1");
    remove.bind(1, record.objectId);
    execAndSave(remove, context);
}

void VQAnalyticsSSIDDataAccessDefault::deleteSSID(const QString& ssid, VQUnitOfWork& context)
{
    SqlQuery remove(context, "DELETE FROM VQSSID WHERE name = ?1");
    remove.bind(1, ssid);
    execAndSave(remove, context);
}

void VQAnalyticsSSIDDataAccessDefault::deleteAllObjects()
{
    deleteEverything("DELETE FROM VQSSID");
}

// The same clock that `sessionEnd` reads, so the stored time can be subtracted from the present
// one.
double VQAnalyticsSSIDDataAccessDefault::creationTime() const
{
    return VQRuntime::now();
}

// ---- manager ----

VQAnalyticsDBManager& VQAnalyticsDBManager::sharedManager()
{
    static VQAnalyticsDBManager* manager = new VQAnalyticsDBManager;  // kept for the life of the process
    return *manager;
}

VQAnalyticsDBManager::VQAnalyticsDBManager()
    : events_(std::make_unique<VQAnalyticsEventDataAccessDefault>()),
      ssids_(std::make_unique<VQAnalyticsSSIDDataAccessDefault>())
{
}

VQAnalyticsEventDataAccess& VQAnalyticsDBManager::eventDataAccess()
{
    return *events_;
}

VQAnalyticsSSIDDataAccess& VQAnalyticsDBManager::ssidDataAccess()
{
    return *ssids_;
}

// Null keeps the present object. Replacing it destroys the old one and takes no lock, so it must
// not happen while a thread still uses a reference from `eventDataAccess`. The setter below works
// the same way.
void VQAnalyticsDBManager::setEventDataAccess(std::unique_ptr<VQAnalyticsEventDataAccess> access)
{
    if (access)
        events_ = std::move(access);
}

void VQAnalyticsDBManager::setSsidDataAccess(std::unique_ptr<VQAnalyticsSSIDDataAccess> access)
{
    if (access)
        ssids_ = std::move(access);
}

void VQAnalyticsDBManager::deleteAllDataForSession(const QString& ssid)
{
    VQUnitOfWork context = VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();
    // The default classes commit each deletion separately, events first. If the process stops in
    // between, a session record without events remains, not events without a record.
    eventDataAccess().deleteEventsForSSIDString(ssid, context);
    ssidDataAccess().deleteSSID(ssid, context);
}

void VQAnalyticsDBManager::deleteAllObjects()
{
    // Each call opens its own unit of work, so the two tables are emptied in separate
    // transactions.
    ssidDataAccess().deleteAllObjects();
    eventDataAccess().deleteAllObjects();
}
