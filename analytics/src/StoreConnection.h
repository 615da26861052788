#pragma once

#include <QString>

#include <sqlite3.h>

#include <unordered_map>

class VQUnitOfWork;

namespace tallyvane::detail {

// An open SQLite connection with its prepared statements, cached by their SQL text's address.
struct Connection {
    sqlite3* db = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements;

    ~Connection();
    [[nodiscard]] sqlite3_stmt* prepare(const char* sql);
};

[[nodiscard]] bool isDamagedCode(int code);

// One statement run inside a unit of work's transaction. Parameters are always bound, never pasted.
class SqlQuery {
public:
    SqlQuery(VQUnitOfWork& work, const char* sql);
    ~SqlQuery();
    SqlQuery(const SqlQuery&) = delete;
    SqlQuery& operator=(const SqlQuery&) = delete;

    [[nodiscard]] bool isValid() const { return stmt_ != nullptr; }
    SqlQuery& bind(int index, const QString& value);
    SqlQuery& bind(int index, qint64 value);
    SqlQuery& bind(int index, double value);

    // Steps once: true with a row to read.
    [[nodiscard]] bool next();
    // Runs a statement that returns no rows; true when it succeeded.
    [[nodiscard]] bool exec();
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] QString error() const { return error_; }

    [[nodiscard]] QString text(int column) const;
    [[nodiscard]] qint64 int64(int column) const;
    [[nodiscard]] double real(int column) const;
    [[nodiscard]] qint64 lastInsertId() const;

private:
    VQUnitOfWork& work_;
    Connection* connection_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
    QString error_;
};

}  // namespace tallyvane::detail
