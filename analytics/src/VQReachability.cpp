/*
 * Maps the state of QNetworkInformation to three statuses and announces changes through the
 * notification center. Both currentStatus and startNotifier first try to get a backend through
 * ensureBackend.
 */
#include "VQReachability.h"

#include <platform/MainQueue.h>
#include <platform/NotificationCenter.h>

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QThread>

namespace {

bool isGuiThread()
{
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

bool VQReachability::ensureBackend()
{
    // A loaded backend is accepted from any thread; only loading is tied to the GUI thread.
    if (QNetworkInformation::instance())
        return true;
    if (!isGuiThread())
        return false;
    static bool tried = false;
    if (tried)
        return false;
    // Set before the attempt, so a failed load is not repeated on later status queries.
    tried = true;
    for (const char* name : {"networkmanager", "glib"}) {
        if (QNetworkInformation::loadBackendByName(QString::fromLatin1(name)))
            return true;
    }
    return false;
}

VQReachability::Status VQReachability::currentStatus()
{
    ensureBackend();
    QNetworkInformation* info = QNetworkInformation::instance();
    // Only Online counts: a network limited to the local site, or an unknown state, gives
    // NotReachable.
    if (!info || info->reachability() != QNetworkInformation::Reachability::Online)
        return NotReachable;
    // An unknown medium also ends up as ReachableViaWiFiOrWired.
    return info->transportMedium() == QNetworkInformation::TransportMedium::Cellular ? ReachableViaCellular
                                                                                     : ReachableViaWiFiOrWired;
}

void VQReachability::startNotifier()
{
    if (!ensureBackend())
        return;
    auto post = [] {
        platform::MainQueue::async([] {
            platform::NotificationCenter::defaultCenter().post(
                QLatin1String(kTallyvaneReachabilityChangedNotification));
        });
    };
    // A change of both reachability and medium posts twice, so observers must tolerate repeats.
    QNetworkInformation* info = QNetworkInformation::instance();
    connect(info, &QNetworkInformation::reachabilityChanged, this, post);
    connect(info, &QNetworkInformation::transportMediumChanged, this, post);
}
