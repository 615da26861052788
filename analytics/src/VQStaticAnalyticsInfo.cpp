/*
 * Collects descriptive values about the application, machine, location and network into maps, and
 * works out whether the installed bundle is new or changed. The install check compares date texts
 * and a version saved in the defaults with those of the bundle on disk; recording the launch
 * overwrites the saved values, so the status must be read first. The device id, model and system
 * version are computed on first use and then kept under one mutex, while the other values are
 * obtained afresh on each call.
 */
#include "VQStaticAnalyticsInfo.h"

#include "TallyvaneLog.h"

#include "VQAnalyticsLocation.h"
#include "VQReachability.h"
#include "VQRuntime.h"

#include <platform/Bundle.h>
#include <platform/Defaults.h>
#include <platform/MachineId.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <QThread>
#include <QTimeZone>

#include <mutex>

namespace {

// These names are the persistent link between launches. Renaming the creation key would make an
// existing installation count as new, because its stored value would no longer be found.
const QString createHashDateKey = QStringLiteral("create_hash_date");
const QString lastHashDateKey = QStringLiteral("last_hash_date");
const QString lastVersionKey = QStringLiteral("last_version");

// The analytics library's own key, so its device id cannot be joined with any other library's.
constexpr char deviceIdKey[] = "tallyvane.device-id.v1";

// Guards the two paths and the three kept values below. It is not recursive, so code that holds it
// must not call another function here that locks it.
std::mutex cacheMutex;
QString machineIdPath = QStringLiteral("/etc/machine-id");
QString modelPath = QStringLiteral("/sys/class/dmi/id/product_name");
std::optional<QString> cachedDeviceId;
std::optional<QString> cachedModel;
std::optional<QString> cachedOsVersion;

QString infoText(const char* key)
{
    return platform::Bundle::main().infoValue(QLatin1String(key)).toString();
}

// Keeps "never stored" apart from an empty stored text; installStatus treats a missing value
// differently from one that merely differs.
std::optional<QString> storedText(const QString& key)
{
    const auto value = platform::Defaults::standard().object(key);
    if (!value)
        return std::nullopt;
    return value->toString();
}

// False as well when no application object exists yet, so such callers are treated like those on
// other threads.
bool isGuiThread()
{
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

QVariantMap VQStaticAnalyticsInfo::appInfo()
{
    QVariantMap info;
    // The display name is preferred and the plain bundle name is the fallback. When both are empty
    // the key is left out, whereas package and version are inserted even if empty.
    QString name = infoText("CFBundleDisplayName");
    if (name.isEmpty())
        name = infoText("CFBundleName");
    if (!name.isEmpty())
        info.insert(QStringLiteral("app_name"), name);
    info.insert(QStringLiteral("package"), infoText("CFBundleIdentifier"));
    QString version = infoText("CFBundleVersion");
    if (version.isEmpty())
        version = infoText("CFBundleShortVersionString");
    info.insert(QStringLiteral("version"), version);
    info.insert(QStringLiteral("platform"), QStringLiteral("osx"));
    return info;
}

QVariantMap VQStaticAnalyticsInfo::geoInfo()
{
    // One copy of the location is taken first, so all five values come from the same reading.
    const VQAnalyticsLocationInfo location = VQAnalyticsLocation::location().locationInfo();
    return {
        {QStringLiteral("latitude"), location.latitude},
        {QStringLiteral("longitude"), location.longitude},
        {QStringLiteral("accuracy"), location.horizontalAccuracy},
        {QStringLiteral("country_code"), location.countryCode},
        {QStringLiteral("country_name"), location.countryName},
    };
}

// Three of the getters used here lock cacheMutex one after another, so this must not be called
// with that mutex held.
QVariantMap VQStaticAnalyticsInfo::deviceInfo()
{
    // The zone offset is asked for this moment, so daylight saving time counts when it is in
    // force.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(VQRuntime::nowMilliseconds());
    const QTimeZone zone = QTimeZone::systemTimeZone();
    QVariantMap info{
        {QStringLiteral("uniq_id"), deviceUniqueId()},
        {QStringLiteral("model"), deviceModel()},
        {QStringLiteral("manufacture"), QStringLiteral("Apple Inc.")},
        {QStringLiteral("os"), deviceOSName()},
        {QStringLiteral("os_version"), deviceOSVersion()},
        {QStringLiteral("locale"), QLocale::system().name().replace(u'_', u'-')},
        {QStringLiteral("timezone_offset"), timezoneOffsetText(zone.offsetFromUtc(now))},
        {QStringLiteral("timezone_id"), QString::fromUtf8(zone.id())},
        {QStringLiteral("system_time"), QString::number(qint64(VQRuntime::now()))},
        {QStringLiteral("carrier_name"), deviceCarrierName()},
        {QStringLiteral("connection_type"), deviceInetconnectionType()},
        {QStringLiteral("orientation"), deviceOrientation()},
        {QStringLiteral("type"), deviceType()},
        {QStringLiteral("gaid"), advertisingIdentifier()},
    };
    // Without an answer the key is absent rather than empty, so the map shows whether a user agent
    // could be asked for.
    if (const auto agent = userAgent())
        info.insert(QStringLiteral("user_agent"), *agent);
    return info;
}

// Tests from the strongest change to the weakest, so the order of the checks matters: a different
// creation date wins even if the modification date and version match.
int VQStaticAnalyticsInfo::installStatus(const std::optional<QString>& storedCreate,
                                         const std::optional<QString>& storedModification,
                                         const std::optional<QString>& storedVersion,
                                         const std::optional<QString>& bundleCreate,
                                         const std::optional<QString>& bundleModification, const QString& bundleVersion)
{
    // A missing date on either side gives 1: no stored one fails the first test, and a stored one
    // never equals an absent bundle date.
    if (!storedCreate || storedCreate != bundleCreate)
        return 1;
    // Requires a stored date, so two missing dates are not taken for an unchanged bundle. The
    // check then falls through to the version.
    if (storedModification && storedModification == bundleModification)
        return 4;
    // Reached only when the modification date differs or is unknown. Stored version "10" with
    // bundle version "10" gives 2, with "11" it gives 3.
    if (storedVersion && *storedVersion == bundleVersion)
        return 2;
    return 3;
}

int VQStaticAnalyticsInfo::appInstallStatus()
{
    return installStatus(storedText(createHashDateKey), storedText(lastHashDateKey), storedText(lastVersionKey),
                         getInstallationDateString(), getModificationDateString(), getBundleVersion());
}

// True also for a bundle replaced under the same version (2), but not for a move to another
// version (3).
bool VQStaticAnalyticsInfo::isFirstApplicationLaunch()
{
    const int status = appInstallStatus();
    return status == 1 || status == 2;
}

// After this call the stored values describe the present bundle, so a later appInstallStatus gives
// 4 as long as both dates exist and stay the same. Callers that need the earlier answer must ask
// before.
void VQStaticAnalyticsInfo::applicationDidFirstLaunch()
{
    const auto created = getInstallationDateString();
    const auto modified = getModificationDateString();
    if (!created || !modified)
        TV_WARN(QStringLiteral("Main bundle doesn't have install and modification date, something went wrong"));
    platform::Defaults& defaults = platform::Defaults::standard();
    // A missing date is stored as nothing, so the next launch counts as an install again.
    if (created)
        defaults.set(createHashDateKey, *created);
    else
        defaults.remove(createHashDateKey);
    if (modified)
        defaults.set(lastHashDateKey, *modified);
    else
        defaults.remove(lastHashDateKey);
    defaults.set(lastVersionKey, getBundleVersion());
    defaults.synchronize();
}

// The id is derived under the lock, so simultaneous first callers get the same value and the file
// is read once. The fallback is kept like a real id, and only setMachineIdPath makes it derive
// again.
QString VQStaticAnalyticsInfo::deviceUniqueId()
{
    std::lock_guard lock(cacheMutex);
    if (!cachedDeviceId) {
        const QString id = platform::derivedMachineUuid(QByteArray(deviceIdKey), machineIdPath);
        cachedDeviceId = id.isEmpty() ? QStringLiteral("hackintosh") : id;
    }
    return *cachedDeviceId;
}

std::optional<QString> VQStaticAnalyticsInfo::userAgent()
{
    // No browser engine is available to ask; the GUI thread gets no answer (the key is left out and asked
    // for again next time), other threads the empty text.
    if (isGuiThread())
        return std::nullopt;
    return QString();
}

QString VQStaticAnalyticsInfo::deviceModel()
{
    std::lock_guard lock(cacheMutex);
    if (!cachedModel) {
        // At most 256 bytes are read, and trimming removes the trailing newline. A file that
        // cannot be opened and a blank one both end in the fallback text, which is then kept too.
        QFile file(modelPath);
        QString model;
        if (file.open(QIODevice::ReadOnly))
            model = QString::fromUtf8(file.read(256)).trimmed();
        cachedModel = model.isEmpty() ? QStringLiteral("Unknown Apple Computer Model") : model;
    }
    return *cachedModel;
}

QString VQStaticAnalyticsInfo::deviceOSVersion()
{
    std::lock_guard lock(cacheMutex);
    if (!cachedOsVersion)
        cachedOsVersion = QSysInfo::prettyProductName();
    return *cachedOsVersion;
}

int VQStaticAnalyticsInfo::deviceInetconnectionType()
{
    return connectionTypeForStatus(VQReachability::currentStatus());
}

// Here 0 means cellular, not offline; an unreachable network and an unknown status both give -1.
int VQStaticAnalyticsInfo::connectionTypeForStatus(int status)
{
    switch (status) {
    case VQReachability::ReachableViaWiFiOrWired:
        return 1;
    case VQReachability::ReachableViaCellular:
        return 0;
    default:
        return -1;
    }
}

// Has no fallback to the short version, unlike the version in appInfo, so the two can differ when
// CFBundleVersion is empty.
QString VQStaticAnalyticsInfo::getBundleVersion()
{
    return infoText("CFBundleVersion");
}

QString VQStaticAnalyticsInfo::getInstallationPath()
{
    return platform::Bundle::main().rootPath();
}

std::optional<QString> VQStaticAnalyticsInfo::getInstallationDateString()
{
    const QFileInfo bundle(getInstallationPath());
    if (!bundle.exists())
        return std::nullopt;
    // Not every file system keeps a creation time; the modification time then stands in, so that a
    // relaunch is not taken for a new install.
    QDateTime created = bundle.birthTime();
    // A time at or before the start of 1970 counts as missing, which catches file systems that
    // report zero instead of no value.
    if (!created.isValid() || created.toSecsSinceEpoch() <= 0)
        created = bundle.lastModified();
    return dateText(created);
}

std::optional<QString> VQStaticAnalyticsInfo::getModificationDateString()
{
    const QFileInfo bundle(getInstallationPath());
    if (!bundle.exists())
        return std::nullopt;
    return dateText(bundle.lastModified());
}

// The result is stored and later compared as plain text, so changing the format would make stored
// dates stop matching and the next launch count as an install. It follows the system's locale and
// time zone.
QString VQStaticAnalyticsInfo::dateText(const QDateTime& time)
{
    const QLocale locale = QLocale::system();
    const QDateTime local = time.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
           locale.toString(local.time(), QLocale::LongFormat);
}

// Only whole hours are reported: 19800 seconds gives 5 and "+05:00", and -12600 gives -3 and
// "-03:00".
QString VQStaticAnalyticsInfo::timezoneOffsetText(int secondsFromUtc)
{
    const int hours = secondsFromUtc / 3600;  // truncated toward zero
    // Offsets between -3599 and -1 truncate to zero hours and take this branch, so the text is
    // "+00:00" and not "-00:00". At -3600 the other branch gives "-01:00".
    if (secondsFromUtc > -3600)
        return QStringLiteral("+%1:00").arg(hours, 2, 10, QLatin1Char('0'));
    return QStringLiteral("-%1:00").arg(-hours, 2, 10, QLatin1Char('0'));
}

// The path and the kept id change under one lock, so no caller can get an id from the old path
// once this returns.
void VQStaticAnalyticsInfo::setMachineIdPath(const QString& path)
{
    std::lock_guard lock(cacheMutex);
    machineIdPath = path;
    cachedDeviceId.reset();
}

// Clears only the model; the kept device id and system version do not depend on this path.
void VQStaticAnalyticsInfo::setModelPath(const QString& path)
{
    std::lock_guard lock(cacheMutex);
    modelPath = path;
    cachedModel.reset();
}
