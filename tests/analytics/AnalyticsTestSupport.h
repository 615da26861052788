#pragma once

#include "VQRecords.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// Collects the console lines written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    [[nodiscard]] QStringList lines() const;
    [[nodiscard]] bool contains(const QString& fragment) const;
    [[nodiscard]] int count(const QString& fragment) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static LogCapture* current;
    mutable std::mutex mutex_;
    QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};

namespace analyticstest {

// The store file of this test process.
QString storePath();

// Direct reads of the store file, bypassing the library.
struct StoredEvent {
    QString ssid;
    QJsonObject body;
};
QList<StoredEvent> storedEvents(const QString& path = storePath());
QList<VQSSID> storedSessions(const QString& path = storePath());
qint64 scalar(const QString& sql, const QString& path = storePath());
QString pragmaText(const QString& pragma, const QString& path = storePath());
// Runs one statement (with no parameters) on the file.
void execSql(const QString& sql, const QString& path = storePath());

// Processes events until `condition` holds or `timeoutMs` passed; whether it holds.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// The events of one session, by name.
QStringList eventNames(const QString& ssid);

// Writes an Info.plist with the given keys into a fresh bundle folder below the test root and makes it the
// main bundle. Returns the bundle's folder.
QString makeBundle(const QVariantMap& info, const QString& name = QStringLiteral("bundle"));

}  // namespace analyticstest
