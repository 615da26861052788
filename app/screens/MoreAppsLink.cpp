/*
 * Finds the configured address, turns it into an https link or rejects it, and hands an accepted
 * link to the opener. The opener is one value shared by the whole process.
 */
#include "screens/MoreAppsLink.h"

#include <platform/Bundle.h>
#include <platform/Defaults.h>

#include <QDesktopServices>

namespace wm {

namespace {
MoreAppsLink::Opener& currentOpener()
{
    static MoreAppsLink::Opener opener;
    return opener;
}
}  // namespace

QString MoreAppsLink::address()
{
    const QString key = QString::fromLatin1(kAddressKey);
    // A setting that exists wins even when it is blank; the bundle is then not consulted, and
    // openableLink rejects the empty address for want of a host.
    if (platform::Defaults::standard().object(key))
        return platform::Defaults::standard().string(key).trimmed();
    return platform::Bundle::main().infoValue(key).toString().trimmed();
}

QUrl MoreAppsLink::openableLink(const QString& address)
{
    QUrl link(address, QUrl::StrictMode);
    if (!link.isValid() || link.host().isEmpty() || !link.userInfo().isEmpty())
        return {};
    const QString scheme = link.scheme().toLower();
    // Only the scheme is replaced; host, path and query stay.
    if (scheme == QLatin1String(kStoreScheme))
        link.setScheme(QStringLiteral("https"));
    else if (scheme != QLatin1String("https"))
        return {};
    return link;
}

bool MoreAppsLink::open()
{
    const QUrl link = openableLink(address());
    if (!link.isValid())
        return false;
    if (currentOpener())
        currentOpener()(link);
    else
        QDesktopServices::openUrl(link);
    return true;
}

void MoreAppsLink::setOpener(Opener opener)
{
    currentOpener() = std::move(opener);
}

}  // namespace wm
