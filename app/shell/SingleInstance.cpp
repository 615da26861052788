#include "shell/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace wm {

namespace {

const QByteArray kReopen = QByteArrayLiteral("reopen\n");
constexpr int kConnectMs = 1000;
constexpr int kLockMs = 3000;
// A connection that has not made its request by then is dropped.
constexpr int kRequestMs = 2000;

}  // namespace

SingleInstance::SingleInstance(const QString& settingsFilePath, QObject* parent)
    : QObject(parent), path_(serverPath(settingsFilePath))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::standardSettingsFilePath()
{
    const QString name = QCoreApplication::applicationName();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + name + u'/' + name +
           QStringLiteral(".plist");
}

QString SingleInstance::serverPath(const QString& settingsFilePath)
{
    QByteArray key = QByteArray::number(::getuid());
    key += '\n';
    key += QDir::cleanPath(QFileInfo(settingsFilePath).absoluteFilePath()).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/wordmere-") + QString::fromLatin1(digest);
}

bool SingleInstance::claim()
{
    // The lock keeps two starts from both finding no server and both listening.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    lock.tryLock(kLockMs);

    QLocalSocket socket;
    socket.connectToServer(path_);
    if (socket.waitForConnected(kConnectMs)) {
        socket.write(kReopen);
        socket.waitForBytesWritten(kConnectMs);
        socket.disconnectFromServer();
        return false;
    }

    // Nobody answers: whatever socket file is there was left by a program that is gone.
    QLocalServer::removeServer(path_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    server_->listen(path_);
    return true;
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
