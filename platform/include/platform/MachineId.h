#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A per-library device id: HMAC-SHA256 of /etc/machine-id under `key`, formatted as an upper-case UUID.
// Libraries use different keys, so their ids cannot be joined, and the raw machine id never leaves the
// machine. "" when no machine id can be read.
[[nodiscard]] QString derivedMachineUuid(const QByteArray& key,
                                         const QString& machineIdPath = QStringLiteral("/etc/machine-id"));

}  // namespace platform
