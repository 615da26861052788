#pragma once

#include <QByteArray>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform {
class TimerService;
}

namespace brevalo {

// Brevalo's one network manager, on the main thread. Only URLs that platform::isFetchAllowed accepts are
// fetched, redirects included; every transfer has an idle time-out, a total deadline and a byte limit
// on its reply (past either it is aborted and fails).
class Network {
public:
    static constexpr int kTransferTimeoutMs = 30'000;
    static constexpr qint64 kDeadlineMs = 60'000;
    static constexpr qint64 kMaxReplyBytes = 2 << 20;  // catalogue, look-ups, beacons
    static constexpr qint64 kMaxPictureBytes = 8 << 20;
    static constexpr qint64 kMaxVideoBytes = 64 << 20;

    [[nodiscard]] static QNetworkAccessManager& manager();

    // A started GET or POST, or nullptr when the URL may not be fetched. The deadline runs on `timers`
    // (the library's timers when null).
    [[nodiscard]] static QNetworkReply* get(const QUrl& url, qint64 maxBytes = kMaxReplyBytes,
                                            platform::TimerService* timers = nullptr);
    [[nodiscard]] static QNetworkReply* post(const QUrl& url, const QByteArray& body, qint64 maxBytes = kMaxReplyBytes,
                                             platform::TimerService* timers = nullptr);

    // The HTTP status of a finished reply, 0 when the transfer got none.
    [[nodiscard]] static int httpStatus(const QNetworkReply* reply);
    // The transfer finished without a transport error and with a 2xx status.
    [[nodiscard]] static bool succeeded(const QNetworkReply* reply);
};

}  // namespace brevalo
