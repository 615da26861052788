#include "platform/ReplyLimits.h"

#include "platform/TimerService.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace platform {

namespace {

constexpr char kCutProperty[] = "platform.replyCut";
constexpr qint64 kLargestPieceBytes = 128 * 1024;

void cut(QNetworkReply* reply, ReplyCut why)
{
    if (!reply->isRunning() || replyCut(reply) != ReplyCut::None)
        return;
    reply->setProperty(kCutProperty, int(why));
    reply->abort();
}

}  // namespace

void setReplyReadBuffer(QNetworkReply* reply, qint64 bytes)
{
    // Qt passes a read-buffer size on to its network thread only once the request has started there, and it
    // starts a request with a body (a POST) from the event loop: a size set right after post() reaches nobody,
    // and the network thread then reads the reply with no bound for as long as data comes (a fast chunked
    // reply keeps it in its read loop, and the reply's own readyRead waits behind data still being queued).
    // So the size is set again from the event loop, just after the start: that call is queued before the
    // network thread can ask for the request body, which also goes through this thread, so the bound is in
    // place before the server has the whole request. The size then set is the reply's latest.
    reply->setReadBufferSize(bytes);
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(reply->readBufferSize()); }, Qt::QueuedConnection);
}

void limitReply(QNetworkReply* reply, const ReplyLimits& limits)
{
    if (!reply)
        return;
    if (limits.maxBytes >= 0) {
        // The network thread hands over no more than the buffer holds, so a reply nobody reads yet stops
        // growing just past the bound; progress (reported a few times a second) counts what was read.
        // The buffer has room for one more piece past the bound: the network thread queues a body in pieces
        // of up to 128 KiB and, while nobody reads, it may stop handing them over once the next piece is
        // larger than the room left. With that room, it only stops once more than the bound has been handed
        // over, so a reply that is too large is always seen, and one within the bound never waits.
        setReplyReadBuffer(reply, limits.maxBytes + 1 + kLargestPieceBytes);
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, max = limits.maxBytes] {
            if (reply->bytesAvailable() > max)
                cut(reply, ReplyCut::TooLarge);
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [reply, max = limits.maxBytes](qint64 received, qint64 announced) {
                             if (received > max || announced > max)
                                 cut(reply, ReplyCut::TooLarge);
                         });
    }
    if (limits.deadlineMs < 0)
        return;
    if (limits.timers) {
        TimerService* timers = limits.timers;
        QPointer<QNetworkReply> watched(reply);
        const TimerService::TimerId id = timers->schedule(limits.deadlineMs, [watched] {
            if (watched)
                cut(watched, ReplyCut::PastDeadline);
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [timers, id] { timers->cancel(id); });
        return;
    }
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply] { cut(reply, ReplyCut::PastDeadline); });
    QObject::connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
    timer->start(int(limits.deadlineMs));
}

ReplyCut replyCut(const QNetworkReply* reply)
{
    const QVariant why = reply ? reply->property(kCutProperty) : QVariant();
    return why.isValid() ? ReplyCut(why.toInt()) : ReplyCut::None;
}

}  // namespace platform
