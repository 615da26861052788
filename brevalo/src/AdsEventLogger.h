#pragma once

#include "Services.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <deque>

class QNetworkReply;

namespace brevalo {

// Impression and click beacons: a GET of the URL the catalogue gave. A beacon the network could not
// deliver waits in a queue kept in the user defaults under "eventStackData" and goes out again after the
// next delivered one; any HTTP status counts as delivered. Beacons go out one after the other, in the
// order they were asked for. Main thread only.
class AdsEventLogger : public QObject, public AdsEventLogging {
    Q_OBJECT
public:
    static constexpr int kMaxQueued = 1000;
    static constexpr const char* kStackKey = "eventStackData";

    // Reads the stored queue. The process's one logger is Services::current().eventLogger().
    AdsEventLogger();

    // Sends one beacon; an empty URL or one that may not be fetched sends and queues nothing.
    void logEventWithURL(const QUrl& url) override;
    // Queues a beacon that failed (on the next turn of the main queue) and stores the queue.
    void addEventURL(const QUrl& url);
    // Sends every queued beacon again (on the next turn of the main queue); they leave the queue at once.
    void logAllStack();

    [[nodiscard]] QStringList eventStack() const { return stack_; }

    // The stored queue, oldest first; empty when missing or unreadable.
    [[nodiscard]] static QStringList storedStack();

signals:
    // A beacon's transfer ended; `delivered` when the server answered with any HTTP status.
    void beaconFinished(const QUrl& url, bool delivered);

private:
    void store();
    void storeSoon();
    void trim();
    void sendNext();

    QStringList stack_;
    std::deque<QUrl> outgoing_;
    QPointer<QNetworkReply> inFlight_;
    bool storePending_ = false;
};

}  // namespace brevalo
