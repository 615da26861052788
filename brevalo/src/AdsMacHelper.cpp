#include "AdsMacHelper.h"

#include <platform/MachineId.h>

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace brevalo {

QString AdsMacHelper::getSystemUUID()
{
    static QMutex mutex;
    static QString known;
    QMutexLocker lock(&mutex);
    if (known.isEmpty())
        known = platform::derivedMachineUuid(QByteArray(kDeviceIdKey));
    return known.isEmpty() ? QString() : known;
}

bool AdsMacHelper::isInternetConnection()
{
    // The catalogue client asks several times a second while it waits for a reply; the route table is
    // read again once the last answer is older than kConnectionAnswerMs.
    static QMutex mutex;
    static QElapsedTimer age;
    static bool answer = false;
    QMutexLocker lock(&mutex);
    if (!age.isValid() || age.hasExpired(kConnectionAnswerMs)) {
        answer = hasDefaultRoute(QStringLiteral("/proc/net"), QStringLiteral("/sys/class/net"));
        age.start();
    }
    return answer;
}

namespace {

constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;
constexpr unsigned kInterfaceUp = 0x1;

QList<QByteArrayList> readTable(const QString& path)
{
    QFile file(path);
    QList<QByteArrayList> rows;
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    const QList<QByteArray> lines = file.read(1 << 20).split('\n');
    for (const QByteArray& line : lines) {
        const QByteArrayList fields = line.simplified().split(' ');
        if (fields.size() > 1)
            rows.append(fields);
    }
    return rows;
}

bool interfaceIsUp(const QString& sysClassNetDir, const QByteArray& name)
{
    if (name.isEmpty() || name.contains('/') || name == "." || name == "..")
        return false;
    const QString dir = sysClassNetDir + QLatin1Char('/') + QString::fromLatin1(name);
    QFile flagsFile(dir + QStringLiteral("/flags"));
    if (!flagsFile.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const unsigned flags = flagsFile.readAll().trimmed().toUInt(&ok, 16);
    if (!ok || !(flags & kInterfaceUp))
        return false;
    // Administratively up is not enough: a cable that is out or a radio that is off reads "down".
    QFile stateFile(dir + QStringLiteral("/operstate"));
    if (!stateFile.open(QIODevice::ReadOnly))
        return true;
    const QByteArray state = stateFile.readAll().trimmed();
    return state == "up" || state == "unknown";
}

unsigned hexField(const QByteArray& text)
{
    bool ok = false;
    const unsigned value = text.toUInt(&ok, 16);
    return ok ? value : 0;
}

}  // namespace

bool AdsMacHelper::hasDefaultRoute(const QString& procNetDir, const QString& sysClassNetDir)
{
    // IPv4: Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    for (const QByteArrayList& row : readTable(procNetDir + QStringLiteral("/route"))) {
        if (row.size() < 8 || row[1] != "00000000" || row[7] != "00000000")
            continue;
        const unsigned flags = hexField(row[3]);
        if ((flags & kRouteUp) && !(flags & kRouteReject) && interfaceIsUp(sysClassNetDir, row[0]))
            return true;
    }
    // IPv6: destination, prefix length, source, source prefix, next hop, metric, refs, use, flags, iface.
    for (const QByteArrayList& row : readTable(procNetDir + QStringLiteral("/ipv6_route"))) {
        if (row.size() < 10 || row[0] != QByteArray(32, '0') || row[1] != "00")
            continue;
        const unsigned flags = hexField(row[8]);
        if ((flags & kRouteUp) && !(flags & kRouteReject) && interfaceIsUp(sysClassNetDir, row[9]))
            return true;
    }
    return false;
}

}  // namespace brevalo
