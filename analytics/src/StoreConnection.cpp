/*
 * Runs SQL for a unit of work on a connection that caches its prepared statements. A SqlQuery asks
 * the unit of work for the connection, borrows the cached statement, binds, steps and reads, then
 * hands the statement back reset. Failures are kept in the query and their SQLite codes reported
 * to the unit of work.
 */
#include "StoreConnection.h"

#include "VQAnalyticsCoreDataManager.h"

namespace tallyvane::detail {

Connection::~Connection()
{
    // Statements go first: sqlite3_close_v2 keeps the database open while any of them is left.
    for (auto& [sql, stmt] : statements)
        sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
}

sqlite3_stmt* Connection::prepare(const char* sql)
{
    // The key is the pointer, not the text. Pass string literals or other storage that outlives
    // the connection; a reused buffer would find the statement of its earlier content.
    auto it = statements.find(sql);
    if (it != statements.end())
        return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        return nullptr;
    statements.emplace(sql, stmt);
    return stmt;
}

bool isDamagedCode(int code)
{
    // Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779
    // & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SqlQuery::SqlQuery(VQUnitOfWork& work, const char* sql) : work_(work)
{
    connection_ = work_.begin(&error_);
    if (!connection_) {
        failed_ = true;
        return;
    }
    stmt_ = connection_->prepare(sql);
    if (!stmt_) {
        failed_ = true;
        const int code = sqlite3_extended_errcode(connection_->db);
        error_ = QString::fromUtf8(sqlite3_errmsg(connection_->db));
        work_.noteResult(code);
    }
}

SqlQuery::~SqlQuery()
{
    // The connection owns the statement, so it is reset, not finalized. Clearing the bindings
    // keeps old values out of the next use. Two live queries with the same SQL pointer would share
    // one statement and disturb each other.
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

SqlQuery& SqlQuery::bind(int index, const QString& value)
{
    if (stmt_) {
        const QByteArray utf8 = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone when this block ends.
        // Parameter indexes start at 1, column indexes at 0.
        sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    return *this;
}

SqlQuery& SqlQuery::bind(int index, qint64 value)
{
    if (stmt_)
        sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

SqlQuery& SqlQuery::bind(int index, double value)
{
    if (stmt_)
        sqlite3_bind_double(stmt_, index, value);
    return *this;
}

bool SqlQuery::next()
{
    if (!stmt_ || failed_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    // SQLITE_DONE is the normal end, so false alone doesn't mean failure; check failed(). Stop at
    // the first false, because stepping a finished statement starts it over.
    if (rc != SQLITE_DONE) {
        failed_ = true;
        error_ = QString::fromUtf8(sqlite3_errmsg(connection_->db));
        work_.noteResult(sqlite3_extended_errcode(connection_->db));
    }
    return false;
}

bool SqlQuery::exec()
{
    while (next()) {
    }
    return !failed_;
}

QString SqlQuery::text(int column) const
{
    // Needs a current row from next(). The text is fetched before its length, so that
    // sqlite3_column_bytes counts the UTF-8 form. SQL NULL becomes a null QString.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!data)
        return {};
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
}

qint64 SqlQuery::int64(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

qint64 SqlQuery::lastInsertId() const
{
    // The value belongs to the connection, not to this statement, so read it before another insert
    // runs.
    return connection_ ? sqlite3_last_insert_rowid(connection_->db) : 0;
}

double SqlQuery::real(int column) const
{
    return sqlite3_column_double(stmt_, column);
}

}  // namespace tallyvane::detail
