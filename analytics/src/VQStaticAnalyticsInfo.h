#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// Facts about the application bundle, the machine and the network for the start events, the install
// status and the device id the upload sends.
class VQStaticAnalyticsInfo {
public:
    [[nodiscard]] static QVariantMap appInfo();
    [[nodiscard]] static QVariantMap geoInfo();
    [[nodiscard]] static QVariantMap deviceInfo();

    // 1 a new install, 2 the bundle changed with the same version, 3 changed to another version,
    // 4 nothing changed.
    [[nodiscard]] static int appInstallStatus();
    [[nodiscard]] static bool isFirstApplicationLaunch();
    // Records the install keys and writes the defaults to disk.
    static void applicationDidFirstLaunch();

    [[nodiscard]] static QString deviceUniqueId();
    // Nothing while no user agent is known and the caller is the GUI thread; "" on other threads.
    [[nodiscard]] static std::optional<QString> userAgent();
    [[nodiscard]] static QString deviceModel();
    [[nodiscard]] static QString deviceOSName() { return QStringLiteral("MACOSX"); }
    [[nodiscard]] static QString deviceOSVersion();
    [[nodiscard]] static QString deviceCarrierName() { return {}; }
    [[nodiscard]] static int deviceInetconnectionType();
    [[nodiscard]] static int deviceOrientation() { return 2; }
    [[nodiscard]] static int deviceType() { return 2; }
    [[nodiscard]] static QString advertisingIdentifier() { return {}; }

    [[nodiscard]] static QString getBundleVersion();
    [[nodiscard]] static QString getInstallationPath();
    [[nodiscard]] static std::optional<QString> getInstallationDateString();
    [[nodiscard]] static std::optional<QString> getModificationDateString();

    // Rules, open for tests.
    [[nodiscard]] static QString timezoneOffsetText(int secondsFromUtc);
    // Reachability status (0 not reachable, 1 cellular, 2 Wi-Fi or wired) to the reported type.
    [[nodiscard]] static int connectionTypeForStatus(int status);
    [[nodiscard]] static int
    installStatus(const std::optional<QString>& storedCreate, const std::optional<QString>& storedModification,
                  const std::optional<QString>& storedVersion, const std::optional<QString>& bundleCreate,
                  const std::optional<QString>& bundleModification, const QString& bundleVersion);
    [[nodiscard]] static QString dateText(const QDateTime& time);
    // The machine-id file the device id is derived from (tests point it elsewhere); resets the kept id.
    static void setMachineIdPath(const QString& path);
    // The hardware model file; resets the kept model.
    static void setModelPath(const QString& path);

    VQStaticAnalyticsInfo() = delete;
};
