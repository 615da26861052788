#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace wm {

// The exclusive lock beside a settings file ("<file>.lock"): whoever holds it may write the file. The
// system releases it when its holder ends, however it ends, so one left by a killed program is simply
// taken. Only a regular file is opened, never through a link: opening a device can act on it, and a link
// could lead out of the settings folder. After the lock is taken, its path must still name the file that
// was locked; otherwise another start replaced it meanwhile and the lock is tried again.
//
// A lock file this user may not open (one left by a start with sudo) that no program holds is moved
// aside as "<lock>.foreign-<UTC time>" and a new one is taken. Only the very file that failed to open is
// moved, and the moves of all starts are serialised by a lock on the settings folder, so that no start
// ever moves a lock another has just taken. Where this process cannot see every holder (/proc/locks is
// not readable, or it runs in a process namespace of its own), such a file is never moved.
class SettingsLock {
public:
    // taken: this process holds it; busy: another program does; impossible: the folder takes no new file;
    // unguarded: something else is in the way, and `why` says what (after "the lock file <path> ").
    enum class State { taken, busy, impossible, unguarded };
    struct Attempt {
        State state;
        QString why;
    };

    explicit SettingsLock(const QString& lockPath);
    ~SettingsLock();
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    [[nodiscard]] QString path() const { return path_; }
    [[nodiscard]] bool isHeld() const { return fd_ >= 0; }

    // Tries to take the lock once, without waiting for a holder; a lock file replaced or removed by another
    // start meanwhile is looked at again.
    Attempt take();

    // Whether a /proc/locks listing holds a lock, held or waited for, on the file with this inode on the
    // file system the kernel names `device` ("08:01").
    [[nodiscard]] static bool listsLock(const QByteArray& procLocks, const QByteArray& device, quint64 inode);
    // How a /proc/locks listing names the device of the file with this inode that the process `pid` locks;
    // empty when it lists no such lock.
    [[nodiscard]] static QByteArray deviceOfOwnLock(const QByteArray& procLocks, qint64 pid, quint64 inode);
    // Whether a process sees every process of the machine, and so every holder of a lock: it lives in the
    // machine's first process namespace, by its /proc/self/status (one number on the "NSpid" line) and by
    // the link /proc/self/ns/pid (the first namespace's fixed number). A namespace of its own with a /proc
    // of its own shows one number too, and its /proc/locks hides the locks of everyone outside.
    [[nodiscard]] static bool seesEveryProcess(const QByteArray& procSelfStatus, const QByteArray& pidNamespace);

private:
    enum class Step { done, again };
    Step tryOnce(Attempt& attempt);
    Step moveForeignLockAside(const struct stat& unopened, const QString& openError, Attempt& attempt);

    QString path_;
    int fd_ = -1;
};

}  // namespace wm
