#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QUrl>

#include <functional>
#include <memory>

// A small HTTP/1.1 server on 127.0.0.1 for tests, running on a thread of its own so that it answers
// whatever the test's thread is doing. Every request is recorded; the handler (or a queue of scripted
// replies) decides each answer.
class LoopbackHttpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray target;                     // path and query, as sent
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;

        [[nodiscard]] QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };

    struct Reply {
        enum class Kind { Respond, Drop, Hang, Stream };
        Kind kind = Kind::Respond;
        int status = 200;
        QMap<QByteArray, QByteArray> headers;
        QByteArray body;
        // Respond: the Content-Length sent when not negative; the connection closes after a body shorter
        // than announced.
        qint64 announcedLength = -1;
        // Stream: the body in pieces, the next one asked for every `intervalMs` (as fast as the client reads
        // when 0) until one is empty; chunked transfer coding when `chunked`, else up to the close.
        std::function<QByteArray(qint64 sentSoFar)> next;
        int intervalMs = 0;
        bool chunked = false;

        static Reply ok(const QByteArray& body = {}, const QByteArray& contentType = "application/json");
        static Reply withStatus(int code, const QByteArray& body = {});
        static Reply redirect(int code, const QByteArray& location);
        static Reply drop() { return of(Kind::Drop); }  // close the connection unanswered
        static Reply hang() { return of(Kind::Hang); }  // keep it open, never answer
        // A 200 that announces `announced` bytes, sends `body` and closes.
        static Reply cutOff(const QByteArray& body, qint64 announced);
        // A 200 whose body `next` gives piece by piece.
        static Reply streamed(std::function<QByteArray(qint64 sentSoFar)> next, int intervalMs, bool chunked,
                              int status = 200);

    private:
        static Reply of(Kind kind)
        {
            Reply r;
            r.kind = kind;
            r.status = 0;
            return r;
        }
    };

    using Handler = std::function<Reply(const Request&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    [[nodiscard]] quint16 port() const { return port_; }
    // http://127.0.0.1:<port><path>
    [[nodiscard]] QUrl url(const QString& path = QStringLiteral("/")) const;

    // The handler answers every request that the scripted queue does not. Default: 200 with no body.
    void setHandler(Handler handler);
    // Replies used first, one per request, in order.
    void enqueue(const Reply& reply);

    [[nodiscard]] QList<Request> requests() const;
    [[nodiscard]] int requestCount() const;
    // Waits (running the calling thread's event loop) until `count` requests have arrived.
    bool waitForRequests(int count, int timeoutMs = 10000) const;

private:
    class Worker;
    Reply answer(const Request& request);

    mutable QMutex mutex_;
    Handler handler_;
    QList<Reply> queue_;
    QList<Request> requests_;
    quint16 port_ = 0;
    QThread thread_;
    Worker* worker_ = nullptr;
};
