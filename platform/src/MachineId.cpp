#include "platform/MachineId.h"

#include <QFile>
#include <QMessageAuthenticationCode>
#include <QUuid>

namespace platform {

QString derivedMachineUuid(const QByteArray& key, const QString& machineIdPath)
{
    QFile file(machineIdPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray id = file.read(4096).trimmed();
    if (id.isEmpty())
        return {};
    QByteArray digest = QMessageAuthenticationCode::hash(id, key, QCryptographicHash::Sha256).left(16);
    // Mark it as a version-4 style UUID so that it parses as one everywhere.
    digest[6] = char((digest[6] & 0x0f) | 0x40);
    digest[8] = char((digest[8] & 0x3f) | 0x80);
    return QUuid::fromRfc4122(digest).toString(QUuid::WithoutBraces).toUpper();
}

}  // namespace platform
