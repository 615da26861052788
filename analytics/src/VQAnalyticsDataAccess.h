#pragma once

#include "VQAnalyticsCoreDataManager.h"
#include "VQRecords.h"

#include <QList>
#include <QString>

#include <memory>

// The event store's operations. Failures are console lines; reads then give an empty list.
class VQAnalyticsEventDataAccess {
public:
    virtual ~VQAnalyticsEventDataAccess() = default;
    // Stores a new event (or rewrites the body of a stored one) and saves the unit of work.
    virtual void saveEvent(VQEvent& event, VQUnitOfWork& context) = 0;
    // The session's events in the order they were stored.
    [[nodiscard]] virtual QList<VQEvent> eventsForSSIDString(const QString& ssid, VQUnitOfWork& context) = 0;
    virtual void deleteEventsForSSIDString(const QString& ssid, VQUnitOfWork& context) = 0;
    // Deletes exactly these events and saves.
    virtual void deleteEvents(const QList<qint64>& objectIds, VQUnitOfWork& context) = 0;
    virtual void deleteAllObjects() = 0;
};

// The session-record store's operations.
class VQAnalyticsSSIDDataAccess {
public:
    virtual ~VQAnalyticsSSIDDataAccess() = default;
    // In a unit of work of its own: the record named `ssid` (made when missing) gets `status` and the
    // current time. Fetch and write run in one transaction, so two threads never make two records.
    virtual void saveOrUpdateSSID(const QString& ssid, int status) = 0;
    // The same inside a running unit of work (which the caller saves).
    virtual void setStatus(const QString& ssid, int status, VQUnitOfWork& context) = 0;
    [[nodiscard]] virtual QList<VQSSID> allSSIDWithStatus(int status, VQUnitOfWork& context) = 0;
    [[nodiscard]] virtual QList<VQSSID> allSSID(VQUnitOfWork& context) = 0;
    [[nodiscard]] virtual QList<VQSSID> ssidWithName(const QString& ssid, VQUnitOfWork& context) = 0;
    virtual void deleteSSIDObject(const VQSSID& record, VQUnitOfWork& context) = 0;
    virtual void deleteSSID(const QString& ssid, VQUnitOfWork& context) = 0;
    virtual void deleteAllObjects() = 0;
    [[nodiscard]] virtual double creationTime() const = 0;
};

class VQAnalyticsEventDataAccessDefault : public VQAnalyticsEventDataAccess {
public:
    void saveEvent(VQEvent& event, VQUnitOfWork& context) override;
    QList<VQEvent> eventsForSSIDString(const QString& ssid, VQUnitOfWork& context) override;
    void deleteEventsForSSIDString(const QString& ssid, VQUnitOfWork& context) override;
    void deleteEvents(const QList<qint64>& objectIds, VQUnitOfWork& context) override;
    void deleteAllObjects() override;
};

class VQAnalyticsSSIDDataAccessDefault : public VQAnalyticsSSIDDataAccess {
public:
    void saveOrUpdateSSID(const QString& ssid, int status) override;
    void setStatus(const QString& ssid, int status, VQUnitOfWork& context) override;
    QList<VQSSID> allSSIDWithStatus(int status, VQUnitOfWork& context) override;
    QList<VQSSID> allSSID(VQUnitOfWork& context) override;
    QList<VQSSID> ssidWithName(const QString& ssid, VQUnitOfWork& context) override;
    void deleteSSIDObject(const VQSSID& record, VQUnitOfWork& context) override;
    void deleteSSID(const QString& ssid, VQUnitOfWork& context) override;
    void deleteAllObjects() override;
    double creationTime() const override;
};

// Holds the two data-access objects (replaceable).
class VQAnalyticsDBManager {
public:
    static VQAnalyticsDBManager& sharedManager();

    [[nodiscard]] VQAnalyticsEventDataAccess& eventDataAccess();
    [[nodiscard]] VQAnalyticsSSIDDataAccess& ssidDataAccess();
    void setEventDataAccess(std::unique_ptr<VQAnalyticsEventDataAccess> access);
    void setSsidDataAccess(std::unique_ptr<VQAnalyticsSSIDDataAccess> access);

    // In one unit of work: the session's events, then its record.
    void deleteAllDataForSession(const QString& ssid);
    // Every session record, then every event.
    void deleteAllObjects();

private:
    VQAnalyticsDBManager();
    std::unique_ptr<VQAnalyticsEventDataAccess> events_;
    std::unique_ptr<VQAnalyticsSSIDDataAccess> ssids_;
};
