/*
 * Allows https to any named host and http just to this machine, and refuses URLs that carry user
 * info.
 */
#include "platform/NetworkPolicy.h"

#include <QHostAddress>

namespace platform {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    // Parses numeric addresses without a name lookup, so other names for this machine count as
    // remote.
    QHostAddress address;
    if (!address.setAddress(host))
        return false;
    return address.isLoopback();
}

bool isFetchAllowed(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    return scheme == u"http" && isLoopbackHost(url.host());
}

}  // namespace platform
