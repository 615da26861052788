#pragma once

#include <QObject>

inline constexpr const char* kTallyvaneReachabilityChangedNotification = "kTallyvaneReachabilityChangedNotification";

// The network reachability monitor over QNetworkInformation. Its backend is loaded by name on the GUI
// thread; without one the network counts as not reachable.
class VQReachability : public QObject {
    Q_OBJECT
public:
    enum Status { NotReachable = 0, ReachableViaCellular = 1, ReachableViaWiFiOrWired = 2 };

    // The current status of the internet connection.
    [[nodiscard]] static Status currentStatus();
    // Posts kTallyvaneReachabilityChangedNotification on the GUI thread at every change.
    void startNotifier();

    // Loads the backend when none is loaded yet (GUI thread only); false when there is none.
    static bool ensureBackend();
};
