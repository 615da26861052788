/*
 * Accepts connections on a worker object that lives in the server's own thread, parses requests
 * out of per-socket buffers and writes back whatever answer() chooses. Sockets, timers and buffers
 * are touched in that thread alone and need no lock; the handler, the scripted queue and the
 * recorded requests are shared with the test's thread and are guarded by the mutex. Construction
 * blocks until the port is known, and destruction tears the worker down in its own thread before
 * stopping it.
 */
#include "LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

}  // namespace

class LoopbackHttpServer::Worker : public QObject {
public:
    explicit Worker(LoopbackHttpServer* owner) : owner_(owner) {}

    quint16 listen()
    {
        // Created here rather than in the constructor, because listen() runs in the server's
        // thread and the QTcpServer must belong to it. Port 0 lets the system pick a free one, so
        // parallel test programs do not collide; a return of 0 means that listening failed.
        server_ = new QTcpServer(this);
        if (!server_->listen(QHostAddress::LocalHost, 0))
            return 0;
        connect(server_, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the loop
            // drains them all.
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return server_->serverPort();
    }

private:
    void onData(QTcpSocket* socket)
    {
        // A reference into the hash: it dangles once the socket's entry is removed, so each branch
        // that removes the entry returns without using the buffer again.
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        // A read may bring part of a request or several at once. The loop answers each complete
        // one and returns, keeping the rest in the buffer, when the next is unfinished.
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Request request;
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            // Starts at 1 to pass over the request line. Lines without a name before the colon are
            // ignored, and a repeated header keeps its last value. Splitting at '\n' leaves a '\r'
            // on the lines, which trimmed() takes off.
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            // A missing Content-Length reads as 0. With the blank line found at 50 and a length of
            // 5, the request is complete at 50 + 4 + 5 = 59 bytes; until then nothing is consumed
            // and the next read parses it again from the start.
            const qsizetype length = request.headers.value("content-length").toLongLong();
            if (buffer.size() < end + 4 + length)
                return;
            request.body = buffer.mid(end + 4, length);
            buffer.remove(0, end + 4 + length);

            const Reply reply = owner_->answer(request);
            if (reply.kind == Reply::Kind::Drop) {
                buffers_.remove(socket);
                socket->abort();
                return;
            }
            // The request has been recorded and the socket stays open, so the client waits until
            // its own timeout or its own close.
            if (reply.kind == Reply::Kind::Hang)
                return;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
            for (auto it = reply.headers.begin(); it != reply.headers.end(); ++it)
                out += it.key() + ": " + it.value() + "\r\n";
            if (reply.kind == Reply::Kind::Stream) {
                out += reply.chunked ? "Transfer-Encoding: chunked\r\n" : "";
                out += "Connection: close\r\n\r\n";
                socket->write(out);
                buffers_.remove(socket);
                stream(socket, reply);
                return;
            }
            // A body of 10 bytes announced as 100 is sent whole and then the connection closes, so
            // the client sees 90 bytes missing. disconnectFromHost() flushes pending data first,
            // where abort() would discard it.
            const qint64 announced = reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size();
            out += "Content-Length: " + QByteArray::number(announced) + "\r\n";
            out += "Connection: keep-alive\r\n\r\n";
            out += reply.body;
            socket->write(out);
            if (announced > reply.body.size()) {
                buffers_.remove(socket);
                socket->disconnectFromHost();
                return;
            }
        }
    }

    // Sends the pieces while the client reads them, keeping little in the socket's buffer.
    void stream(QTcpSocket* socket, const Reply& reply)
    {
        // The timer is the socket's child, so it goes when the socket does. The lambda holds its
        // own copy of the reply, since the caller's ends as soon as stream() returns.
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<qint64>(0);
        QPointer<QTcpSocket> guard(socket);
        connect(timer, &QTimer::timeout, socket, [guard, timer, sent, reply] {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            // With more than 1 MiB still unsent this tick is skipped, so a slow client slows the
            // production of pieces instead of filling memory.
            if (guard->bytesToWrite() > (1 << 20))
                return;
            // The offset passed in counts body bytes only, not the chunk framing.
            const QByteArray piece = reply.next(*sent);
            if (piece.isEmpty()) {
                timer->stop();
                // A zero-length chunk ends a chunked body; without chunking the close itself marks
                // the end.
                if (reply.chunked)
                    guard->write("0\r\n\r\n");
                guard->disconnectFromHost();
                return;
            }
            *sent += piece.size();
            // Chunk sizes are hexadecimal: a piece of 26 bytes is preceded by "1a".
            if (reply.chunked)
                guard->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
            else
                guard->write(piece);
        });
        timer->start(reply.intervalMs);
    }

    LoopbackHttpServer* owner_;
    QTcpServer* server_ = nullptr;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::ok(const QByteArray& body, const QByteArray& contentType)
{
    Reply r;
    r.body = body;
    if (!contentType.isEmpty())
        r.headers.insert("Content-Type", contentType);
    return r;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::withStatus(int code, const QByteArray& body)
{
    Reply r;
    r.status = code;
    r.body = body;
    return r;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::cutOff(const QByteArray& body, qint64 announced)
{
    Reply r;
    r.body = body;
    r.announcedLength = announced;
    return r;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::streamed(std::function<QByteArray(qint64)> next, int intervalMs,
                                                              bool chunked, int status)
{
    Reply r;
    r.kind = Kind::Stream;
    r.status = status;
    r.next = std::move(next);
    r.intervalMs = intervalMs;
    r.chunked = chunked;
    return r;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::redirect(int code, const QByteArray& location)
{
    Reply r;
    r.status = code;
    r.headers.insert("Location", location);
    return r;
}

LoopbackHttpServer::LoopbackHttpServer()
{
    worker_ = new Worker(this);
    worker_->moveToThread(&thread_);
    thread_.start();
    // The worker already belongs to the other thread, so the call below is queued there. Waiting
    // on the semaphore ensures that port_ is set before the constructor returns, and keeps `ready`
    // alive while the lambda uses it.
    QSemaphore ready;
    QMetaObject::invokeMethod(worker_, [this, &ready] {
        port_ = worker_->listen();
        ready.release();
    });
    ready.acquire();
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The sockets and timers must be destroyed in the thread they belong to. Blocking until that
    // is done means the event loop is stopped only after the worker has gone. Destroying the
    // server from its own thread would deadlock here.
    QMetaObject::invokeMethod(
        worker_, [this] { delete worker_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

QUrl LoopbackHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
}

void LoopbackHttpServer::setHandler(Handler handler)
{
    QMutexLocker lock(&mutex_);
    handler_ = std::move(handler);
}

void LoopbackHttpServer::enqueue(const Reply& reply)
{
    QMutexLocker lock(&mutex_);
    queue_.append(reply);
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

int LoopbackHttpServer::requestCount() const
{
    QMutexLocker lock(&mutex_);
    return int(requests_.size());
}

// The loop runs this thread's events because a client living in it could not send anything
// otherwise. The count is tested before the deadline, so requests already recorded succeed even
// with a timeout of 0. Recorded does not mean answered: the reply may still be on its way.
bool LoopbackHttpServer::waitForRequests(int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (requestCount() < count) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// Runs in the server's thread. The request is recorded before a reply is chosen, and a scripted
// reply takes precedence over the handler. The handler is copied and called after the lock is
// released, so it may itself call requests() or enqueue() without deadlocking on the mutex.
LoopbackHttpServer::Reply LoopbackHttpServer::answer(const Request& request)
{
    Handler handler;
    {
        QMutexLocker lock(&mutex_);
        requests_.append(request);
        if (!queue_.isEmpty())
            return queue_.takeFirst();
        handler = handler_;
    }
    return handler ? handler(request) : Reply::ok({}, {});
}
