#include "shell/SettingsLock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wm {

namespace {

// How often a lock file may change under one attempt (another start moving a foreign one aside, say)
// before the attempt gives up: a few times at the most when starts race.
constexpr int kAttempts = 20;
// How long a start waits for the folder while another moves a lock aside (a rename and a new file).
constexpr int kFolderLockMs = 2000;
constexpr int kFolderRetryMs = 5;

// What is at a lock's path instead of a lock file, after "the lock file <path> ".
QString notALockFile(const struct stat& st)
{
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("is a link");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("is a folder");
    return QStringLiteral("is not a regular file");
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A descriptor closed when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// One /proc/locks line: "1: FLOCK  ADVISORY  WRITE 4242 08:01:131090 0 EOF", a waiter with "->" after
// the number.
struct LockLine {
    qint64 pid = -1;
    QByteArray device;
    QByteArray inode;
};

std::optional<LockLine> parseLockLine(const QByteArray& line)
{
    QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() > 1 && fields.at(1) == "->")
        fields.removeAt(1);
    if (fields.size() < 6)
        return std::nullopt;
    const QByteArray& where = fields.at(5);
    const qsizetype lastColon = where.lastIndexOf(':');
    if (where.count(':') != 2 || lastColon <= 0)
        return std::nullopt;
    LockLine parsed;
    bool ok = false;
    parsed.pid = fields.at(4).toLongLong(&ok);
    if (!ok)
        parsed.pid = -1;
    parsed.device = where.left(lastColon).toLower();
    parsed.inode = where.mid(lastColon + 1);
    return parsed;
}

std::optional<QByteArray> readProcFile(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

}  // namespace

SettingsLock::SettingsLock(const QString& lockPath) : path_(lockPath) {}

SettingsLock::~SettingsLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

SettingsLock::Attempt SettingsLock::take()
{
    Attempt attempt{State::busy, {}};
    for (int i = 0; i < kAttempts; ++i) {
        if (tryOnce(attempt) == Step::done)
            return attempt;
    }
    return {State::unguarded, QStringLiteral("keeps being replaced by another program")};
}

SettingsLock::Step SettingsLock::tryOnce(Attempt& attempt)
{
    const QByteArray path = QFile::encodeName(path_);
    struct stat before {};
    const bool exists = ::lstat(path.constData(), &before) == 0;
    if (exists && !S_ISREG(before.st_mode)) {
        attempt = {State::unguarded, notALockFile(before)};
        return Step::done;
    }
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | flags, 0600);
    if (fd < 0 && exists)
        fd = ::open(path.constData(), O_RDONLY | flags);  // a lock that is there will do
    if (fd < 0) {
        const int error = errno;
        // Whatever failed to open must be the file looked at; another start may have moved or made one.
        struct stat after {};
        const bool existsAfter = ::lstat(path.constData(), &after) == 0;
        if (existsAfter != exists || (exists && !sameFile(before, after)))
            return Step::again;
        if (!exists) {
            // A folder that takes no new file holds no new settings file either.
            const QByteArray folder = QFile::encodeName(QFileInfo(path_).absolutePath());
            if (::access(folder.constData(), W_OK) != 0)
                attempt = {State::impossible, {}};
            else
                attempt = {State::unguarded, QStringLiteral("cannot be made (%1)").arg(qt_error_string(error))};
            return Step::done;
        }
        if (error == ELOOP) {
            attempt = {State::unguarded, QStringLiteral("is a link")};
            return Step::done;
        }
        if (error != EACCES && error != EPERM) {
            attempt = {State::unguarded, QStringLiteral("cannot be opened (%1)").arg(qt_error_string(error))};
            return Step::done;
        }
        // Another user's lock file (one left by a start as root, say): held, or left behind.
        return moveForeignLockAside(after, qt_error_string(error), attempt);
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        attempt = {State::unguarded, notALockFile(opened)};
        return Step::done;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        attempt = {State::busy, {}};
        return Step::done;
    }
    // Locked; but the path may name another file by now, and then this lock guards nothing.
    struct stat now {};
    if (::lstat(path.constData(), &now) != 0 || !sameFile(now, opened)) {
        ::close(fd);
        return Step::again;
    }
    fd_ = fd;
    attempt = {State::taken, {}};
    return Step::done;
}

// `unopened` is the lock file this user may not open. Where nothing holds it and the folder is the user's
// to write, it is moved aside, named on the console, and the lock is tried again. The moves are made one
// at a time, under a lock on the folder, and only of the very file that failed to open: a start that comes
// second finds a new lock there and takes it or hands over to its holder.
SettingsLock::Step SettingsLock::moveForeignLockAside(const struct stat& unopened, const QString& openError,
                                                      Attempt& attempt)
{
    const QString cannot = QStringLiteral("cannot be opened (%1)").arg(openError);
    const auto unseen = [&](const QString& why) {
        attempt = {State::unguarded,
                   QStringLiteral("%1 and may be held by a program this copy cannot see (%2)").arg(cannot, why)};
        return Step::done;
    };
    const std::optional<QByteArray> status = readProcFile("/proc/self/status");
    char pidNamespace[64] = {};
    const ssize_t length = ::readlink("/proc/self/ns/pid", pidNamespace, sizeof pidNamespace - 1);
    if (!status || length <= 0 || !seesEveryProcess(*status, QByteArray(pidNamespace, length)))
        return unseen(QStringLiteral("it runs in a process namespace of its own"));

    const QByteArray folder = QFile::encodeName(QFileInfo(path_).absolutePath());
    const Descriptor folderFd{::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    struct stat folderStat {};
    if (folderFd.fd < 0 || ::fstat(folderFd.fd, &folderStat) != 0) {
        attempt = {
            State::unguarded,
            QStringLiteral("%1 nor moved aside (its folder cannot be opened: %2)").arg(cannot, qt_error_string(errno))};
        return Step::done;
    }
    const QDeadlineTimer deadline(kFolderLockMs);
    while (::flock(folderFd.fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK || deadline.hasExpired()) {
            const QString why =
                error == EWOULDBLOCK ? QStringLiteral("another program keeps it locked") : qt_error_string(error);
            attempt = {State::unguarded,
                       QStringLiteral("%1 nor moved aside (its folder cannot be locked: %2)").arg(cannot, why)};
            return Step::done;
        }
        QThread::msleep(kFolderRetryMs);
    }

    // Another start may have moved it while this one waited.
    const QByteArray path = QFile::encodeName(path_);
    struct stat now {};
    if (::lstat(path.constData(), &now) != 0 || !sameFile(now, unopened))
        return Step::again;

    // The kernel names the file system's device in /proc/locks as it pleases (not always as stat does):
    // this process's own lock on the folder shows how.
    const std::optional<QByteArray> locks = readProcFile("/proc/locks");
    if (!locks)
        return unseen(QStringLiteral("/proc/locks cannot be read"));
    const QByteArray device = deviceOfOwnLock(*locks, qint64(::getpid()), quint64(folderStat.st_ino));
    if (device.isEmpty())
        return unseen(QStringLiteral("/proc/locks does not list this copy's own locks"));
    if (listsLock(*locks, device, quint64(unopened.st_ino))) {
        attempt = {State::busy, {}};
        return Step::done;
    }

    if (::access(folder.constData(), W_OK | X_OK) != 0) {
        attempt = {State::unguarded, cannot};
        return Step::done;
    }
    const QString aside = path_ + QStringLiteral(".foreign-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
    if (std::rename(path.constData(), QFile::encodeName(aside).constData()) != 0) {
        attempt = {State::unguarded, QStringLiteral("%1 nor moved aside (%2)").arg(cannot, qt_error_string(errno))};
        return Step::done;
    }
    qWarning().noquote() << QStringLiteral("Wordmere: the lock file %1 could not be opened (%2); it was moved to %3")
                                .arg(path_, openError, aside);
    return Step::again;
}

bool SettingsLock::listsLock(const QByteArray& procLocks, const QByteArray& device, quint64 inode)
{
    const QByteArray wantedDevice = device.toLower();
    const QByteArray wantedInode = QByteArray::number(inode);
    const QList<QByteArray> lines = procLocks.split('\n');
    for (const QByteArray& line : lines) {
        const auto parsed = parseLockLine(line);
        if (parsed && parsed->device == wantedDevice && parsed->inode == wantedInode)
            return true;
    }
    return false;
}

QByteArray SettingsLock::deviceOfOwnLock(const QByteArray& procLocks, qint64 pid, quint64 inode)
{
    const QByteArray wantedInode = QByteArray::number(inode);
    const QList<QByteArray> lines = procLocks.split('\n');
    for (const QByteArray& line : lines) {
        const auto parsed = parseLockLine(line);
        if (parsed && parsed->pid == pid && parsed->inode == wantedInode && !line.contains("->"))
            return parsed->device;
    }
    return {};
}

bool SettingsLock::seesEveryProcess(const QByteArray& procSelfStatus, const QByteArray& pidNamespace)
{
    // The kernel gives its first process namespace this number, and no other.
    if (pidNamespace != "pid:[4026531836]")
        return false;
    const QList<QByteArray> lines = procSelfStatus.split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("NSpid:"))
            return line.mid(6).simplified().split(' ').size() == 1;
    }
    // A kernel that does not say cannot be trusted to show every holder.
    return false;
}

}  // namespace wm
