/*
 * Lets the analytics tests look at the library from outside: its console output, its SQLite store
 * and the bundle it reads its keys from. The store readers open a fresh connection on each call
 * and go round the library's own objects, so they see what has reached the file. Failures to open,
 * prepare or execute are thrown as runtime_error, which ends the test that asked. waitUntil() is
 * the partner for work that finishes later, as it keeps the event loop running between checks.
 */
#include "AnalyticsTestSupport.h"

#include "support/TestEnv.h"

#include "VQAnalyticsCoreDataManager.h"
#include <platform/Bundle.h>
#include <platform/PlistValue.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#include <sqlite3.h>

#include <stdexcept>

LogCapture* LogCapture::current = nullptr;

LogCapture::LogCapture()
{
    // The static handler finds its object through current, so this is set before the handler goes
    // in and cleared after the old one is back. There is one slot, so captures must not overlap.
    current = this;
    previous_ = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous_);
    current = nullptr;
}

void LogCapture::handler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (LogCapture* capture = current) {
        // Qt may call the handler from whichever thread logs, hence the lock. The message is not
        // passed on to the previous handler.
        std::lock_guard lock(capture->mutex_);
        capture->lines_.append(message);
    }
}

QStringList LogCapture::lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(const QString& fragment) const
{
    // Leaves the locking to count(); taking the non-recursive mutex here too would deadlock.
    return count(fragment) > 0;
}

int LogCapture::count(const QString& fragment) const
{
    std::lock_guard lock(mutex_);
    int n = 0;
    // Counts lines, not occurrences: a line that holds the fragment twice adds 1.
    for (const QString& line : lines_)
        n += line.contains(fragment) ? 1 : 0;
    return n;
}

namespace analyticstest {

namespace {

struct Db {
    explicit Db(const QString& path)
    {
        // Without the create flag a missing store file is an error instead of a new empty
        // database.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the store");
        // Waits up to 10 seconds for a lock held by another connection, such as the library's own,
        // before a statement fails as busy.
        sqlite3_busy_timeout(db, 10000);
    }
    ~Db() { sqlite3_close_v2(db); }
    sqlite3* db = nullptr;
};

// Declare it after its Db, as the readers below do, so that the statement is finalized before the
// connection closes.
struct Stmt {
    Stmt(sqlite3* db, const QString& sql)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Stmt() { sqlite3_finalize(stmt); }
    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
    }
    sqlite3_stmt* stmt = nullptr;
};

}  // namespace

QString storePath()
{
    return VQAnalyticsCoreDataManager::sharedManager().dbFilePath();
}

QList<StoredEvent> storedEvents(const QString& path)
{
    Db db(path);
    Stmt stmt(db.db, QStringLiteral("SELECT ssid, body FROM VQEvent ORDER BY id"));
    QList<StoredEvent> events;
    while (sqlite3_step(stmt.stmt) == SQLITE_ROW)
        events.append({stmt.text(0), QJsonDocument::fromJson(stmt.text(1).toUtf8()).object()});
    return events;
}

QList<VQSSID> storedSessions(const QString& path)
{
    Db db(path);
    Stmt stmt(db.db, QStringLiteral("SELECT id, name, status, changeStatusTime FROM VQSSID ORDER BY id"));
    QList<VQSSID> records;
    while (sqlite3_step(stmt.stmt) == SQLITE_ROW)
        records.append({sqlite3_column_int64(stmt.stmt, 0), stmt.text(1), sqlite3_column_int(stmt.stmt, 2),
                        sqlite3_column_double(stmt.stmt, 3)});
    return records;
}

qint64 scalar(const QString& sql, const QString& path)
{
    Db db(path);
    Stmt stmt(db.db, sql);
    // No row gives -1, which sets an empty result apart from a COUNT of 0; a NULL in the first
    // column reads as 0.
    if (sqlite3_step(stmt.stmt) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int64(stmt.stmt, 0);
}

QString pragmaText(const QString& pragma, const QString& path)
{
    Db db(path);
    Stmt stmt(db.db, QStringLiteral("PRAGMA ") + pragma);
    if (sqlite3_step(stmt.stmt) != SQLITE_ROW)
        return {};
    return stmt.text(0);
}

void execSql(const QString& sql, const QString& path)
{
    Db db(path);
    char* error = nullptr;
    if (sqlite3_exec(db.db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before sqlite3_free() releases it.
        const std::string message = error ? error : "sql failed";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so a condition that already holds succeeds even
    // with a timeout of 0. Each round then handles events for up to 10 ms and sleeps for 1 ms to
    // avoid a busy loop.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

QStringList eventNames(const QString& ssid)
{
    QStringList names;
    for (const StoredEvent& event : storedEvents())
        if (event.ssid == ssid)
            names.append(event.body.value(QStringLiteral("event")).toString());
    return names;
}

QString makeBundle(const QVariantMap& info, const QString& name)
{
    const QString root = testenv::root() + u'/' + name;
    QDir().mkpath(root + QStringLiteral("/Resources"));
    QFile file(root + QStringLiteral("/Info.plist"));
    // Truncating lets a second call with the same name replace the earlier keys. The file is
    // closed, and so flushed, before the folder becomes the main bundle.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write Info.plist");
    file.write(platform::plist::toBinary(info));
    file.close();
    platform::Bundle::setMainRoot(root);
    return root;
}

}  // namespace analyticstest
