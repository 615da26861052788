#pragma once

#include <QByteArray>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace brevalo {

// Brevalo's one network manager, on the main thread. Only URLs that platform::isFetchAllowed accepts are
// fetched, redirects included; every transfer has a time-out.
class Network {
public:
    static constexpr int kTransferTimeoutMs = 30'000;

    [[nodiscard]] static QNetworkAccessManager& manager();

    // A started GET or POST, or nullptr when the URL may not be fetched.
    [[nodiscard]] static QNetworkReply* get(const QUrl& url);
    [[nodiscard]] static QNetworkReply* post(const QUrl& url, const QByteArray& body);

    // The HTTP status of a finished reply, 0 when the transfer got none.
    [[nodiscard]] static int httpStatus(const QNetworkReply* reply);
    // The transfer finished without a transport error and with a 2xx status.
    [[nodiscard]] static bool succeeded(const QNetworkReply* reply);
};

}  // namespace brevalo
