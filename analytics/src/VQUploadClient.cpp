#include "VQUploadClient.h"

#include "TallyvaneLog.h"

#include <platform/NetworkPolicy.h>
#include <platform/ReplyLimits.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

namespace {

constexpr qint64 kReplyBufferBytes = 64 * 1024;

// The cookies the server set for this URL, apart from the two the library sends itself.
QByteArray jarCookies(QNetworkAccessManager* network, const QUrl& url)
{
    QByteArray out;
    for (const QNetworkCookie& cookie : network->cookieJar()->cookiesForUrl(url)) {
        if (cookie.name() == "sid" || cookie.name() == "uid")
            continue;
        out += cookie.name() + '=' + cookie.value() + ';';
    }
    return out;
}

// A reply that broke off or never came, whatever status it may have carried: a cut-off body, a closed or
// refused connection, a time-out, an abort.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
           error == QNetworkReply::ProtocolFailure;
}

// A method, URL and status only: headers, cookies and bodies never reach the log.
QString describe(const VQSessionRequest& request)
{
    return QStringLiteral("POST ") + request.url.toString(QUrl::RemoveUserInfo);
}

}  // namespace

VQUploadClient& VQUploadClient::shared()
{
    static VQUploadClient* client = new VQUploadClient;  // lives as long as the process
    return *client;
}

VQUploadClient::VQUploadClient()
{
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("tallyvane-network"));
    moveToThread(thread_);
    thread_->start();
    QMetaObject::invokeMethod(
        this, [this] { network_ = new QNetworkAccessManager(this); }, Qt::BlockingQueuedConnection);
    if (auto* app = QCoreApplication::instance()) {
        // Stop the network thread before the application object goes; a request still out is sent again
        // by a later resend pass.
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] { stopThread(); });
        // A client first made while the application quits is not told by aboutToQuit, which is under way.
        qAddPostRoutine([] { shared().stopThread(); });
    }
}

void VQUploadClient::stopThread()
{
    thread_->quit();
    thread_->wait(3000);
}

void VQUploadClient::send(const VQSessionRequest& request,
                          std::function<void(const std::optional<VQUploadError>&)> completion)
{
    QMetaObject::invokeMethod(
        this, [this, request, completion = std::move(completion)] { sendOnThread(request, completion); },
        Qt::QueuedConnection);
}

void VQUploadClient::sendOnThread(const VQSessionRequest& request,
                                  const std::function<void(const std::optional<VQUploadError>&)>& completion)
{
    if (!platform::isFetchAllowed(request.url)) {
        tallyvane::log::line(QStringLiteral("Tallyvane: %1 refused: only https, or http to this machine, is used")
                                 .arg(describe(request)));
        completion(VQUploadError{QStringLiteral("QNetworkReply"), int(QNetworkReply::ProtocolUnknownError),
                                 QStringLiteral("the URL is neither https nor a loopback address")});
        return;
    }
    QNetworkRequest http(request.url);
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    http.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Automatic);
    // The Cookie header is composed here (sid and uid first, then the jar's cookies); Qt would replace it.
    http.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    http.setTransferTimeout(request.timeoutMs);
    // What Qt would add by itself (with a console warning) to a POST without a content type.
    http.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    for (const auto& [name, value] : request.headers) {
        if (name == "Cookie")
            http.setRawHeader(name, value + jarCookies(network_, request.url));
        else
            http.setRawHeader(name, value);
    }
    QNetworkReply* reply = network_->post(http, request.body);
    // Nothing reads the reply's body: it is dropped as it arrives, however long it is, and the network
    // thread hands over no more than a small buffer at a time.
    platform::setReplyReadBuffer(reply, kReplyBufferBytes);
    connect(reply, &QNetworkReply::readyRead, this, [reply] { reply->skip(reply->bytesAvailable()); });
    platform::limitReply(reply, {-1, request.deadlineMs, nullptr});
    connect(reply, &QNetworkReply::finished, this, [reply, request, completion] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QString url = reply->url().toString(QUrl::RemoveUserInfo);
        if (platform::replyCut(reply) == platform::ReplyCut::PastDeadline) {
            completion(VQUploadError{QStringLiteral("QNetworkReply"), int(QNetworkReply::TimeoutError),
                                     QStringLiteral("the reply took longer than %1 ms").arg(request.deadlineMs)});
            return;
        }
        if (isTransportError(reply->error())) {
            completion(VQUploadError{QStringLiteral("QNetworkReply"), int(reply->error()), reply->errorString()});
            return;
        }
        if (status.isValid()) {
            const int code = status.toInt();
            if (code == 200) {
                completion(std::nullopt);
                return;
            }
            if (code == 400) {
                TV_WARN(QStringLiteral("request:'%1' http:'%2' response:'%2' error:'(null)'")
                            .arg(describe(request))
                            .arg(code));
                completion(tallyvaneError(
                    100, QStringLiteral("status code %1 reason - bad formatted request at url path %2. Will remove bad "
                                        "session data")
                             .arg(code)
                             .arg(url)));
                return;
            }
            completion(tallyvaneError(-1, QStringLiteral("status code %1 at url path %2").arg(code).arg(url)));
            return;
        }
        completion(VQUploadError{QStringLiteral("QNetworkReply"), int(reply->error()), reply->errorString()});
    });
}

void VQSessionRequest::sendAsync(std::function<void(const std::optional<VQUploadError>&)> completion) const
{
    if (!completion)
        TV_WARN(QStringLiteral("Completion block must be provided"));
    VQUploadClient::shared().send(
        *this, completion ? std::move(completion) : [](const auto&) {});
}
