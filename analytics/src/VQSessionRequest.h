#pragma once

#include "VQUploadError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

// One prepared upload: the POST of one session's events.
struct VQSessionRequest {
    QString session;
    QUrl url;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;  // "Cookie", "VQ-Send-Date", "VQ-Version"
    QList<qint64> eventIds;                            // exactly the stored events the body was built from
    int timeoutMs = 30000;                             // between two bytes
    int deadlineMs = 60000;                            // from the start to the end of the reply

    // The request's header, or "".
    [[nodiscard]] QByteArray header(const QByteArray& name) const;
    // Sends the request on the library's network thread; `completion` runs there with the error or none.
    void sendAsync(std::function<void(const std::optional<VQUploadError>&)> completion) const;
};

// "[" + the elements joined by "," + "]".
[[nodiscard]] QByteArray toJsonArrayString(const QList<QByteArray>& elements);

// Prepares a request with the body, the session and the URL, and its three headers.
[[nodiscard]] VQSessionRequest initSessionRequest(const QByteArray& body, const QString& session, const QString& url);

class VQUnitOfWork;

// Builds the upload of one done session from the store.
class VQSessionRequestBuilder {
public:
    // Inside `context` (not saved here): the request, or a code-99 error. A session without events has its
    // record deleted (saved) and fails. Bodies that are not JSON objects are left out of the request but
    // are counted among its events, so they are deleted with them.
    [[nodiscard]] std::optional<VQSessionRequest> buildRequestForSession(const QString& session, VQUnitOfWork& context,
                                                                         std::optional<VQUploadError>* error);
};

// Library errors with the domain "TallyvaneErrorDomain".
[[nodiscard]] VQUploadError tallyvaneError(int code, const QString& message);
