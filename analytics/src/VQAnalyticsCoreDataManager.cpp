/*
 * Opens the SQLite store, lends its connections to units of work and replaces the file when SQLite
 * finds it damaged. `managedObjectContext` takes an idle connection or opens one; the unit of work
 * begins a transaction on first use, and its destructor rolls back what was not saved and gives
 * the connection back. A generation number ties each connection to the store file it was opened
 * on. `reset` and the move of a damaged file raise it, so connections still in use at that moment
 * are closed on return and not pooled again.
 */
#include "VQAnalyticsCoreDataManager.h"

#include "StoreConnection.h"
#include "TallyvaneLog.h"

#include <platform/Bundle.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

#include <fcntl.h>
#include <unistd.h>

using tallyvane::detail::Connection;
using tallyvane::detail::isDamagedCode;

namespace {

// Separate from the manager's `mutex_`, because `openConnection` reaches `storeFolderName` with
// that one held, and locking it twice would hang.
std::mutex folderNameMutex;
QString customFolderName;

constexpr QFileDevice::Permissions privateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Run on every newly opened connection; on an existing store IF NOT EXISTS turns each statement
// into a no-op.
const char* const schema[] = {
    "CREATE TABLE IF NOT EXISTS VQEvent (id INTEGER PRIMARY KEY, ssid TEXT, body TEXT)",
    "CREATE INDEX IF NOT EXISTS VQEvent_ssid ON VQEvent (ssid)",
    "CREATE TABLE IF NOT EXISTS VQSSID (id INTEGER PRIMARY KEY, name TEXT, status INTEGER, changeStatusTime REAL)",
    "CREATE INDEX IF NOT EXISTS VQSSID_name ON VQSSID (name)",
    "CREATE INDEX IF NOT EXISTS VQSSID_status ON VQSSID (status)",
};

QString storeFolderName()
{
    {
        std::lock_guard lock(folderNameMutex);
        if (!customFolderName.isEmpty())
            return customFolderName;
    }
    const platform::Bundle& bundle = platform::Bundle::main();
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        const QString name = bundle.infoValue(QLatin1String(key)).toString();
        if (!name.isEmpty())
            return name;
    }
    return QCoreApplication::applicationName();
}

// Runs one statement on a fresh connection; the SQLite result code.
int execute(sqlite3* db, const char* sql, QString* error)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    // `message` can be null even on failure, hence the general text for the code. `sqlite3_free`
    // accepts null too.
    if (rc != SQLITE_OK && error)
        *error = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return rc == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(db);
}

}  // namespace

// ---- VQUnitOfWork ----

VQUnitOfWork::VQUnitOfWork(Connection* connection, quint64 generation)
    : connection_(connection), generation_(generation)
{
}

VQUnitOfWork::VQUnitOfWork(VQUnitOfWork&& other) noexcept
    : connection_(other.connection_), generation_(other.generation_), inTransaction_(other.inTransaction_)
{
    // The source gives up its connection, so that only one destructor returns it to the pool.
    other.connection_ = nullptr;
    other.inTransaction_ = false;
}

VQUnitOfWork::~VQUnitOfWork()
{
    // Must come before `release`: a pooled connection with an open transaction would keep other
    // writers out, and the next BEGIN on it would fail.
    rollback();
    if (connection_)
        VQAnalyticsCoreDataManager::sharedManager().release(connection_, generation_);
}

Connection* VQUnitOfWork::begin(QString* error)
{
    if (!connection_) {
        if (error)
            *error = QStringLiteral("the store could not be opened");
        return nullptr;
    }
    if (inTransaction_)
        return connection_;
    QString reason;
    const int rc = execute(connection_->db, "BEGIN IMMEDIATE", &reason);
    if (rc != SQLITE_OK) {
        // Reported because damage may show up here first. `inTransaction_` stays false, so the
        // next operation tries to begin again.
        noteResult(rc);
        if (error)
            *error = reason;
        return nullptr;
    }
    inTransaction_ = true;
    return connection_;
}

bool VQUnitOfWork::save(QString* error)
{
    if (!inTransaction_)
        return true;
    QString reason;
    const int rc = execute(connection_->db, "COMMIT", &reason);
    if (rc != SQLITE_OK) {
        noteResult(rc);
        // A failed COMMIT can leave the transaction open, so it is ended here and the connection
        // can begin a new one.
        rollback();
        if (error)
            *error = reason;
        return false;
    }
    inTransaction_ = false;
    return true;
}

void VQUnitOfWork::rollback()
{
    if (!inTransaction_)
        return;
    inTransaction_ = false;
    // After some errors SQLite has already rolled back by itself. Autocommit is then on again, and
    // a further ROLLBACK would only fail.
    if (sqlite3_get_autocommit(connection_->db) == 0)
        execute(connection_->db, "ROLLBACK", nullptr);
}

// `storeIsDamaged` locks the manager's mutex, so this must not be called with that mutex held.
void VQUnitOfWork::noteResult(int code)
{
    if (isDamagedCode(code))
        VQAnalyticsCoreDataManager::sharedManager().storeIsDamaged(generation_);
}

// ---- VQAnalyticsCoreDataManager ----

VQAnalyticsCoreDataManager& VQAnalyticsCoreDataManager::sharedManager()
{
    static VQAnalyticsCoreDataManager* manager = [] {
        auto* created = new VQAnalyticsCoreDataManager;  // kept for the life of the process
        return created;
    }();
    return *manager;
}

VQAnalyticsCoreDataManager::VQAnalyticsCoreDataManager() = default;

void VQAnalyticsCoreDataManager::setStoreFolderName(const QString& name)
{
    std::lock_guard lock(folderNameMutex);
    customFolderName = name;
}

// Takes no `mutex_`, as `openConnection` calls it with the mutex held. The folder's permissions
// are set on every call, which also covers a folder that existed before.
QString VQAnalyticsCoreDataManager::dbFilePath()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString base = locations.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : locations.first();
    const QString folder = base + u'/' + storeFolderName();
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            TV_WARN(QStringLiteral("Wasn't able to create dir %1 %2")
                        .arg(folder, QStringLiteral("could not create the folder")));
    }
    if (QFileInfo(folder).isDir())
        QFile::setPermissions(folder, privateFolder);
    return folder + QStringLiteral("/tallyvane.db");
}

VQUnitOfWork VQAnalyticsCoreDataManager::managedObjectContext()
{
    quint64 generation = 0;
    Connection* connection = acquire(&generation);
    return VQUnitOfWork(connection, generation);
}

// Units of work still running keep their connections; these are closed when they come back with
// the old generation. Clearing `unavailable_` allows another attempt after a failed open.
void VQAnalyticsCoreDataManager::reset()
{
    std::lock_guard lock(mutex_);
    for (Connection* connection : idle_)
        delete connection;
    idle_.clear();
    ++generation_;
    unavailable_ = false;
    path_.clear();
}

Connection* VQAnalyticsCoreDataManager::acquire(quint64* generation)
{
    // The lock is held while a connection is opened, so two threads cannot create the file or move
    // it aside at the same time.
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
        Connection* connection = idle_.back();
        idle_.pop_back();
        *generation = generation_;
        return connection;
    }
    Connection* connection = unavailable_ ? nullptr : openConnection();
    // One failed open is remembered, and later units of work get no connection without another
    // attempt, until `reset`.
    if (!connection)
        unavailable_ = true;
    *generation = generation_;  // opening may have moved a damaged store aside
    return connection;
}

void VQAnalyticsCoreDataManager::release(Connection* connection, quint64 generation)
{
    std::lock_guard lock(mutex_);
    // At most eight connections stay idle; a ninth is closed, as is one that belongs to an earlier
    // generation.
    if (generation == generation_ && idle_.size() < 8)
        idle_.push_back(connection);
    else
        delete connection;
}

void VQAnalyticsCoreDataManager::storeIsDamaged(quint64 generation)
{
    std::lock_guard lock(mutex_);
    // If two units of work of generation 3 both report damage, the first moves the file and raises
    // the number to 4. The second still carries 3 and returns, which keeps the new store in place.
    if (generation != generation_)
        return;  // already moved aside
    moveAsideLocked();
}

// The caller holds `mutex_`. `path_` is kept, so the next open makes the new store in the same
// place.
void VQAnalyticsCoreDataManager::moveAsideLocked()
{
    for (Connection* connection : idle_)
        delete connection;
    idle_.clear();
    ++generation_;
    if (path_.isEmpty())
        return;
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
    const QString aside = path_ + QStringLiteral(".damaged-") + stamp;
    const bool moved = QFile::rename(path_, aside);
    // The journal files belong to the old database and take its new name, so that SQLite neither
    // applies them to the new store nor loses them for the old one.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (QFileInfo::exists(path_ + QLatin1String(suffix)))
            QFile::rename(path_ + QLatin1String(suffix), aside + QLatin1String(suffix));
    }
    if (moved)
        tallyvane::log::line(
            QStringLiteral("Tallyvane: the store %1 is damaged; it was moved to %2 and a new store was made")
                .arg(path_, aside));
    else
        tallyvane::log::line(
            QStringLiteral("Tallyvane: the store %1 is damaged and could not be moved aside").arg(path_));
}

Connection* VQAnalyticsCoreDataManager::openConnection()
{
    if (path_.isEmpty())
        path_ = dbFilePath();
    // A second round happens only when the first finds damage and moves the file aside. Damage in
    // the second round, or any other error, makes the open fail.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!QFileInfo::exists(path_)) {
            // Create the file ourselves so that it (and the journal files SQLite makes beside it) is private.
            const int fd = ::open(QFile::encodeName(path_).constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
            if (fd >= 0)
                ::close(fd);
        } else if (QFileInfo(path_).isFile()) {
            QFile::setPermissions(path_, privateFile);
        }

        auto connection = std::make_unique<Connection>();
        // NOMUTEX leaves out SQLite's own locking for the connection; this holds because a
        // connection serves one unit of work at a time, on one thread.
        int rc = sqlite3_open_v2(QFile::encodeName(path_).constData(), &connection->db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        QString error;
        if (rc == SQLITE_OK) {
            // Set before the first statement, so that the following ones wait up to 15 seconds for
            // another writer instead of failing at once.
            sqlite3_busy_timeout(connection->db, 15000);
            // Has to come before BEGIN, as SQLite cannot switch to WAL inside a transaction.
            rc = execute(connection->db, "PRAGMA journal_mode=WAL", &error);
        }
        if (rc == SQLITE_OK)
            rc = execute(connection->db, "PRAGMA synchronous=NORMAL", &error);
        if (rc == SQLITE_OK)
            rc = execute(connection->db, "BEGIN IMMEDIATE", &error);
        // After the first failure the remaining steps are skipped and `rc` keeps its code. The
        // tables are made in one transaction, so no other connection sees half a schema.
        for (const char* sql : schema) {
            if (rc == SQLITE_OK)
                rc = execute(connection->db, sql, &error);
        }
        if (rc == SQLITE_OK)
            rc = execute(connection->db, "COMMIT", &error);
        if (rc == SQLITE_OK)
            return connection.release();

        // The message belongs to the connection, so it is copied before the connection is closed.
        if (error.isEmpty())
            error = QString::fromUtf8(connection->db ? sqlite3_errmsg(connection->db) : sqlite3_errstr(rc));
        connection.reset();
        if (isDamagedCode(rc) && attempt == 0) {
            moveAsideLocked();
            continue;
        }
        TV_WARN(QStringLiteral("error add persistent store for url %1 %2")
                    .arg(QUrl::fromLocalFile(path_).toString(), error));
        return nullptr;
    }
    return nullptr;
}
