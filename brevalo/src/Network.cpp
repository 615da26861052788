/*
 * Starts GET and POST transfers on one shared manager and judges their results. Both check the URL
 * first, build the request with makeRequest and pass the started reply through watch, which adds
 * the limits and redirect checks. Callers must handle a null reply.
 */
#include "Network.h"

#include "Services.h"

#include <platform/NetworkPolicy.h>
#include <platform/ReplyLimits.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace brevalo {

namespace {

QNetworkRequest makeRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    // This time-out restarts whenever bytes move, so a slow but steady transfer is ended by the
    // total deadline set in watch.
    request.setTransferTimeout(Network::kTransferTimeoutMs);
    // With this policy Qt follows a redirect only after redirectAllowed is emitted, which the
    // handler in watch does once the target passes the same check as the first URL.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    return request;
}

QNetworkReply* watch(QNetworkReply* reply, qint64 maxBytes, platform::TimerService* timers)
{
    platform::limitReply(reply,
                         {maxBytes, Network::kDeadlineMs, timers ? timers : &Services::current().timerService()});
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (platform::isFetchAllowed(target))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    return reply;
}

}  // namespace

QNetworkAccessManager& Network::manager()
{
    static QNetworkAccessManager* manager = [] {
        auto* made = new QNetworkAccessManager();
        // Finished replies are not deleted automatically, so whoever receives one from get or post
        // must release it, usually with deleteLater.
        made->setAutoDeleteReplies(false);
        return made;
    }();
    return *manager;
}

QNetworkReply* Network::get(const QUrl& url, qint64 maxBytes, platform::TimerService* timers)
{
    if (!platform::isFetchAllowed(url))
        return nullptr;
    return watch(manager().get(makeRequest(url)), maxBytes, timers);
}

QNetworkReply* Network::post(const QUrl& url, const QByteArray& body, qint64 maxBytes, platform::TimerService* timers)
{
    if (!platform::isFetchAllowed(url))
        return nullptr;
    QNetworkRequest request = makeRequest(url);
    // The same default content type the platform's loader gives a POST with a body.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(body.size()));
    return watch(manager().post(request, body), maxBytes, timers);
}

int Network::httpStatus(const QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

bool Network::succeeded(const QNetworkReply* reply)
{
    const int status = httpStatus(reply);
    // A transfer without an HTTP status reads as 0 and so fails the range test, as does a 304.
    return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

}  // namespace brevalo
