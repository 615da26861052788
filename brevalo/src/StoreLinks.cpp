/*
 * Builds store page addresses and decides which links may be opened. The scheme and host are read
 * from the user defaults on each call, so a changed setting applies at once. open() filters
 * through openableLink, so the openUrl service receives https links only.
 */
#include "StoreLinks.h"

#include "Services.h"

#include <brevalo/BrevaloHelpers.h>

#include <platform/Defaults.h>

namespace brevalo {

namespace {
QString setting(const char* key, const char* fallback)
{
    // A value of nothing but spaces counts as unset.
    const QString value = ZAVUserDefaults().string(QString::fromLatin1(key)).trimmed();
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}
}  // namespace

QString StoreLinks::storeScheme()
{
    // Lower case, because openableLink compares it with a lower-cased scheme.
    return setting(kSchemeKey, "macappstores").toLower();
}

QString StoreLinks::storeHost()
{
    return setting(kHostKey, "apps.quorvex.com");
}

QUrl StoreLinks::appPage(const QString& appId)
{
    QString id = appId.toLower();
    id.remove(QStringLiteral("id"));
    const QUrl url(QStringLiteral("%1://%2/app/id%3").arg(storeScheme(), storeHost(), id), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    return url;
}

QUrl StoreLinks::openableLink(const QUrl& link)
{
    // User info before the host rules out even an https link.
    if (!link.isValid() || link.host().isEmpty() || !link.userInfo().isEmpty())
        return {};
    const QString scheme = link.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return link;
    if (scheme == storeScheme()) {
        QUrl https = link;
        https.setScheme(QStringLiteral("https"));
        return https;
    }
    return {};
}

bool StoreLinks::open(const QUrl& link)
{
    const QUrl target = openableLink(link);
    if (!target.isValid())
        return false;
    // The result tells whether the link was openable, so it is true even when no openUrl is
    // installed.
    if (Services::current().openUrl)
        Services::current().openUrl(target);
    return true;
}

}  // namespace brevalo
