#pragma once

#include <QString>

#include <mutex>
#include <vector>

namespace tallyvane::detail {
struct Connection;
}

// One unit of work on the store: a connection of its own for as long as it lives. The first operation
// starts a write transaction ("BEGIN IMMEDIATE", so that a read followed by a write cannot be overtaken
// by another writer); `save` commits it and the next operation starts another. What is not saved when the
// unit of work ends is rolled back. A unit of work belongs to the thread that made it.
class VQUnitOfWork {
public:
    VQUnitOfWork(VQUnitOfWork&& other) noexcept;
    VQUnitOfWork& operator=(VQUnitOfWork&&) = delete;
    VQUnitOfWork(const VQUnitOfWork&) = delete;
    ~VQUnitOfWork();

    // False when the store could not be opened: every write fails and every read is empty.
    [[nodiscard]] bool isAvailable() const { return connection_ != nullptr; }
    // Commits the running transaction; true when there was none. On failure the transaction is rolled
    // back and `error` says why.
    [[nodiscard]] bool save(QString* error = nullptr);
    void rollback();

    // Used by the data-access classes: the connection inside a running transaction (started when needed),
    // or null with the reason in `error`.
    [[nodiscard]] tallyvane::detail::Connection* begin(QString* error);
    // Reports the result code of a statement; a code that says the file is damaged moves the store aside.
    void noteResult(int code);

private:
    friend class VQAnalyticsCoreDataManager;
    VQUnitOfWork(tallyvane::detail::Connection* connection, quint64 generation);

    tallyvane::detail::Connection* connection_ = nullptr;
    quint64 generation_ = 0;
    bool inTransaction_ = false;
};

// The local event store: "tallyvane.db" (SQLite, WAL) in a folder named after the application under the
// per-user data location. Hands out units of work; keeps a pool of idle connections. The folder is made
// private to the user (0700) and the files 0600. A file that SQLite reports as damaged is renamed aside
// (never deleted) and a new store is made; a file that cannot be opened at all leaves the store
// unavailable for the rest of the run.
class VQAnalyticsCoreDataManager {
public:
    static VQAnalyticsCoreDataManager& sharedManager();

    // The folder name under the data location; by default the bundle's display name, else its name, else
    // the application's name. Tools that must not touch the program's store set their own before first use.
    static void setStoreFolderName(const QString& name);

    // The store file's path; creates the folder when it is missing.
    [[nodiscard]] QString dbFilePath();
    // A new unit of work.
    [[nodiscard]] VQUnitOfWork managedObjectContext();

    // Closes every idle connection and forgets the store, so that the next unit of work opens the file
    // anew (after the data location changed, in tests and tools).
    void reset();

private:
    VQAnalyticsCoreDataManager();
    friend class VQUnitOfWork;

    tallyvane::detail::Connection* acquire(quint64* generation);
    void release(tallyvane::detail::Connection* connection, quint64 generation);
    void storeIsDamaged(quint64 generation);
    tallyvane::detail::Connection* openConnection();
    void moveAsideLocked();

    std::mutex mutex_;
    std::vector<tallyvane::detail::Connection*> idle_;
    quint64 generation_ = 1;
    bool unavailable_ = false;
    QString path_;
};
