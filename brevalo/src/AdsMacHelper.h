#pragma once

#include <QString>
#include <QtGlobal>

namespace brevalo {

// The device id and the connection test of the catalogue client.
class AdsMacHelper {
public:
    // This machine's id for Brevalo: derived from the machine id with a key of Brevalo's own, so it
    // differs from other libraries' ids and never reveals the machine id. A null string when no machine
    // id can be read (a later call tries again); once read it stays for the process.
    [[nodiscard]] static QString getSystemUUID();

    // Whether the system has a default route on an interface that is up. Asks the system only, at most
    // once in kConnectionAnswerMs; calls in between get the last answer.
    [[nodiscard]] static bool isInternetConnection();
    static constexpr qint64 kConnectionAnswerMs = 1000;
    // The same test over other route tables and interface folders (the layouts of /proc/net and
    // /sys/class/net).
    [[nodiscard]] static bool hasDefaultRoute(const QString& procNetDir, const QString& sysClassNetDir);

    static constexpr const char* kDeviceIdKey = "brevalo.device-id.v1";
};

}  // namespace brevalo
