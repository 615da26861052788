#include "shell/SingleInstance.h"

#include <platform/Defaults.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wm {

namespace {

const QByteArray kReopen = QByteArrayLiteral("reopen\n");
constexpr int kConnectMs = 1000;
// How long a start whose writer holds the lock keeps trying to reach it: the writer listens right after
// it has taken the lock.
constexpr int kHandOverMs = 1500;
constexpr int kRetryMs = 50;
// A connection that has not made its request by then is dropped.
constexpr int kRequestMs = 2000;

// A folder that only this user can enter and change: a real folder (not a link), theirs, closed to
// everyone else, and writable.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat st {};
    return !path.isEmpty() && path.startsWith('/') && ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 && ::access(path.constData(), W_OK | X_OK) == 0;
}

// The folder of the socket: the user's runtime folder when it is theirs alone, else a folder of their own
// beside the settings file, made (owner only) when missing. Never a shared folder: another user could take
// the name there. Empty when there is no such folder.
QString serverFolder(const QString& realSettingsPath)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime))
        return QFile::decodeName(runtime);
    const QByteArray own = QFile::encodeName(realSettingsPath + QStringLiteral(".run"));
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (::lstat(own.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) != 0)
        ::chmod(own.constData(), 0700);
    return isPrivateFolder(own) ? QFile::decodeName(own) : QString();
}

// The nearest part of an absolute path that exists, with its links resolved, and the rest as written.
QString resolvedPath(const QString& absolutePath)
{
    QFileInfo info(absolutePath);
    QStringList rest;
    while (!info.exists() && !info.isSymLink() && !info.isRoot()) {
        rest.prepend(info.fileName());
        info.setFile(info.absolutePath());
    }
    // A link that leads nowhere stands for itself.
    QString real = info.canonicalFilePath();
    if (real.isEmpty())
        real = info.absoluteFilePath();
    for (const QString& part : std::as_const(rest))
        real += (real.endsWith(u'/') ? QString() : QStringLiteral("/")) + part;
    return real;
}

QString lockPathOf(const QString& realSettingsPath)
{
    return realSettingsPath + QStringLiteral(".lock");
}

QString serverPathOf(const QString& realSettingsPath)
{
    const QString folder = serverFolder(realSettingsPath);
    if (folder.isEmpty())
        return {};
    QByteArray key = QByteArray::number(::getuid());
    key += '\n';
    key += realSettingsPath.toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32);
    return folder + QStringLiteral("/wordmere-") + QString::fromLatin1(digest);
}

// True when the program at the other end of `socket` runs as `user`.
bool peerIsUser(const QLocalSocket& socket, uid_t user)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == user;
}

}  // namespace

SingleInstance::SingleInstance(const QString& settingsFilePath, QObject* parent)
    : QObject(parent), realPath_(realSettingsPath(settingsFilePath)), user_(::geteuid()), lock_(lockPathOf(realPath_))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::realSettingsPath(const QString& settingsFilePath)
{
    const QString path = QDir::cleanPath(QFileInfo(settingsFilePath).absoluteFilePath());
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Nothing there yet, or a regular file (through links or not): its real path.
    if (::lstat(name.constData(), &st) != 0 || (::stat(name.constData(), &st) == 0 && S_ISREG(st.st_mode)))
        return resolvedPath(path);
    const QFileInfo info(path);
    const QString folder = resolvedPath(info.absolutePath());
    return folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) + info.fileName();
}

QString SingleInstance::lockPath(const QString& settingsFilePath)
{
    return lockPathOf(realSettingsPath(settingsFilePath));
}

QString SingleInstance::serverPath(const QString& settingsFilePath)
{
    return serverPathOf(realSettingsPath(settingsFilePath));
}

bool SingleInstance::claim()
{
    QDir().mkpath(QFileInfo(realPath_).absolutePath());
    const QString lockPath = lock_.path();
    SettingsLock::Attempt attempt = lock_.take();
    if (attempt.state == SettingsLock::State::busy) {
        // The writer listens right after it has taken the lock, and one that ends meanwhile leaves the lock
        // to this start.
        const QDeadlineTimer deadline(kHandOverMs);
        for (;;) {
            if (handOver())
                return false;
            attempt = lock_.take();
            if (attempt.state != SettingsLock::State::busy || deadline.hasExpired())
                break;
            QThread::msleep(kRetryMs);
        }
        if (attempt.state == SettingsLock::State::busy) {
            qWarning().noquote() << QStringLiteral(
                                        "Wordmere: another copy of the program is using the settings file %1 and does "
                                        "not answer (it holds the lock file %2); this copy ends without writing it")
                                        .arg(realPath_, lockPath);
            return false;
        }
    }
    if (attempt.state == SettingsLock::State::taken) {
        listen();
        return true;
    }
    if (handOver())
        return false;
    // No lock can be had and none is held. Where nothing can be made in the settings folder, no copy can
    // replace the file there: this one runs, and its saves fail and say so. Where something else is in the
    // way, this one runs and never writes the file.
    if (attempt.state == SettingsLock::State::unguarded) {
        writeRefusal_ = QStringLiteral("its lock file %1 %2").arg(lockPath, attempt.why);
        qWarning().noquote() << QStringLiteral(
                                    "Wordmere: the lock file %1 %2; this copy runs without saving the settings file %3")
                                    .arg(lockPath, attempt.why, realPath_);
        if (realPath_ == realSettingsPath(platform::Defaults::standardFilePath()))
            platform::Defaults::refuseStandardWrites(writeRefusal_);
    }
    listen();
    return true;
}

bool SingleInstance::handOver() const
{
    const QString path = serverPathOf(realPath_);
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    // Only a program of this user is asked; another user's could have taken the name.
    if (!peerIsUser(socket, user_))
        return false;
    socket.write(kReopen);
    socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::listen()
{
    const QString path = serverPathOf(realPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    // The lock is held: a socket file there was left by a copy that is gone.
    if (!path.isEmpty())
        QLocalServer::removeServer(path);
    if (path.isEmpty() || !server_->listen(path)) {
        qWarning().noquote() << QStringLiteral("Wordmere: later starts cannot ask this copy for its window (%1)")
                                    .arg(path.isEmpty() ? QStringLiteral("no private folder for its socket")
                                                        : server_->errorString());
    }
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        socket->setReadBufferSize(kReopen.size());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kRequestMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket* socket)
{
    QByteArray request = socket->property("request").toByteArray();
    request += socket->read(kReopen.size() - request.size());
    socket->setProperty("request", request);
    if (request.size() < kReopen.size() && kReopen.startsWith(request))
        return;
    // One request per connection; anything else ends it unanswered.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->abort();
    socket->deleteLater();
    if (request == kReopen)
        emit reopenRequested();
}

}  // namespace wm
