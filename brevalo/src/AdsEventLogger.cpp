/*
 * Sends beacon URLs one at a time and keeps the ones that failed for another try. A URL passes
 * through two queues: outgoing_ holds what is waiting for its turn in this process, while stack_
 * holds failed URLs and is mirrored in the user defaults. When a request ends, its result either
 * appends the URL to stack_ or moves the whole of stack_ back into outgoing_, and then the next
 * request starts. Changes to stack_ after construction are posted to the main queue, so they
 * happen after the completion handler has returned.
 */
#include "AdsEventLogger.h"

#include "Network.h"

#include <brevalo/BrevaloHelpers.h>

#include <platform/KeyedArchive.h>
#include <platform/MainQueue.h>
#include <platform/NetworkPolicy.h>

#include <QNetworkReply>

#include <utility>

namespace brevalo {

AdsEventLogger::AdsEventLogger() : stack_(storedStack())
{
    // The stored list may exceed kMaxQueued; the cut stays in memory until the next store().
    trim();
}

QStringList AdsEventLogger::storedStack()
{
    const QVariant stored = ZAVObjForKey(QLatin1String(kStackKey));
    if (stored.typeId() != QMetaType::QByteArray)
        return {};
    const std::optional<QVariant> decoded = platform::KeyedArchive::decode(stored.toByteArray());
    if (!decoded || decoded->typeId() != QMetaType::QVariantList)
        return {};
    QStringList urls;
    for (const QVariant& item : decoded->toList()) {
        if (item.typeId() == QMetaType::QString)
            urls.append(item.toString());
    }
    return urls;
}

void AdsEventLogger::logEventWithURL(const QUrl& url)
{
    // Resent URLs pass here too, so a queued one that may no longer be fetched is gone for good.
    if (url.isEmpty() || !platform::isFetchAllowed(url))
        return;
    outgoing_.push_back(url);
    if (!inFlight_)
        sendNext();
}

void AdsEventLogger::sendNext()
{
    // Loops so that a URL for which no request starts doesn't hold up those behind it.
    while (!inFlight_ && !outgoing_.empty()) {
        const QUrl url = outgoing_.front();
        outgoing_.pop_front();
        QNetworkReply* reply = Network::get(url);
        if (!reply)
            continue;
        inFlight_ = reply;
        connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
            reply->deleteLater();
            // deleteLater() leaves the reply alive for now, so inFlight_ must be cleared by hand
            // or sendNext() below would see a running request.
            inFlight_ = nullptr;
            const bool delivered = Network::httpStatus(reply) != 0;
            if (delivered)
                logAllStack();
            else
                addEventURL(url);
            emit beaconFinished(url, delivered);
            sendNext();
        });
    }
}

void AdsEventLogger::addEventURL(const QUrl& url)
{
    QPointer<AdsEventLogger> self(this);
    platform::MainQueue::async([self, url] {
        if (!self)
            return;
        // Fully encoded, because logAllStack() parses the text back in strict mode.
        if (!url.isEmpty())
            self->stack_.append(url.toString(QUrl::FullyEncoded));
        self->trim();
        self->storeSoon();
    });
}

void AdsEventLogger::logAllStack()
{
    QPointer<AdsEventLogger> self(this);
    platform::MainQueue::async([self] {
        if (!self || self->stack_.isEmpty())
            return;
        // Every URL queued now goes out once more and leaves the queue; one that fails again comes back
        // at its end through its own completion.
        const QStringList pass = std::exchange(self->stack_, {});
        // Saving the emptied queue before resending keeps a restart in mid-pass from sending these
        // again.
        self->store();
        for (const QString& url : pass)
            self->logEventWithURL(QUrl(url, QUrl::StrictMode));
    });
}

void AdsEventLogger::trim()
{
    if (stack_.size() <= kMaxQueued)
        return;
    const qsizetype dropped = stack_.size() - kMaxQueued;
    // The oldest are at the front: with 1003 queued, the first 3 go.
    stack_.remove(0, dropped);
    LOG(QStringLiteral("Brevalo: %1 unsent beacons dropped, the newest %2 are kept").arg(dropped).arg(kMaxQueued));
}

// Failures come in bursts (every beacon of a pass when the network is gone): the queue is written once
// after the burst's turn of the main queue instead of once per URL.
void AdsEventLogger::storeSoon()
{
    if (storePending_)
        return;
    storePending_ = true;
    QPointer<AdsEventLogger> self(this);
    platform::MainQueue::async([self] {
        if (self)
            self->store();
    });
}

void AdsEventLogger::store()
{
    storePending_ = false;
    QVariantList urls;
    urls.reserve(stack_.size());
    for (const QString& url : std::as_const(stack_))
        urls.append(url);
    ZAVSetObjForKey(platform::KeyedArchive::encode(urls), QLatin1String(kStackKey));
}

}  // namespace brevalo
