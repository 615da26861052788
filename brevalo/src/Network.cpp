#include "Network.h"

#include <platform/NetworkPolicy.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace brevalo {

namespace {

QNetworkRequest makeRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(Network::kTransferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    return request;
}

QNetworkReply* watchRedirects(QNetworkReply* reply)
{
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
        made->setAutoDeleteReplies(false);
        return made;
    }();
    return *manager;
}

QNetworkReply* Network::get(const QUrl& url)
{
    if (!platform::isFetchAllowed(url))
        return nullptr;
    return watchRedirects(manager().get(makeRequest(url)));
}

QNetworkReply* Network::post(const QUrl& url, const QByteArray& body)
{
    if (!platform::isFetchAllowed(url))
        return nullptr;
    QNetworkRequest request = makeRequest(url);
    // The same default content type the platform's loader gives a POST with a body.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(body.size()));
    return watchRedirects(manager().post(request, body));
}

int Network::httpStatus(const QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

bool Network::succeeded(const QNetworkReply* reply)
{
    const int status = httpStatus(reply);
    return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

}  // namespace brevalo
