/*
 * Checks the app, device, install and location facts that VQStaticAnalyticsInfo and
 * VQAnalyticsLocation report. Pure helpers are run over tables of inputs, while most other tests
 * first write the bundle or small file that the code then reads. The machine id path, the model
 * path, the defaults and the last location are shared state, so a test sets what it depends on
 * before it reads. The install test is one sequence in which a status depends on the steps before
 * it.
 */
#include "AnalyticsTestSupport.h"

#include "support/TestEnv.h"

#include "VQAnalyticsLocation.h"
#include "VQReachability.h"
#include "VQStaticAnalyticsInfo.h"
#include <platform/Defaults.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sys/time.h>

using namespace analyticstest;

namespace {

const char machineId[] = "0123456789abcdef0123456789abcdef";

// Truncating means that empty content leaves an existing file of zero bytes, a different case from
// a missing path. The QFile closes on return, so the bytes are written out before the caller
// passes the path on.
QString writeMachineId(const QByteArray& content)
{
    const QString path = testenv::root() + "/machine-id";
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}

// Returns void because ASSERT_EQ needs it. A failure is recorded and leaves this helper, but the
// calling test runs on.
void setModificationTime(const QString& path, qint64 secondsSinceEpoch)
{
    timeval times[2] = {{time_t(secondsSinceEpoch), 0}, {time_t(secondsSinceEpoch), 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
}

}  // namespace

TEST(StaticInfo, AppInfoFallbacks)
{
    struct Row {
        const char* name;
        QVariantMap info;
        QVariantMap expected;
    };
    // The maps are compared whole, so a missing or extra key fails too. The display name wins over
    // CFBundleName, and CFBundleVersion over the short version string: the first row expects 7,
    // the second falls back to 1.2. With neither name present the app_name key is left out,
    // whereas package and version stay as empty strings.
    const std::vector<Row> rows = {
        {"everything",
         {{"CFBundleDisplayName", "Shown"},
          {"CFBundleName", "Named"},
          {"CFBundleIdentifier", "org.x.y"},
          {"CFBundleVersion", "7"},
          {"CFBundleShortVersionString", "1.2"}},
         {{"app_name", "Shown"}, {"package", "org.x.y"}, {"version", "7"}, {"platform", "osx"}}},
        {"no display name",
         {{"CFBundleName", "Named"}, {"CFBundleShortVersionString", "1.2"}},
         {{"app_name", "Named"}, {"package", ""}, {"version", "1.2"}, {"platform", "osx"}}},
        {"nothing", {}, {{"package", ""}, {"version", ""}, {"platform", "osx"}}},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        makeBundle(row.info, QStringLiteral("bundle%1").arg(n++));
        EXPECT_EQ(VQStaticAnalyticsInfo::appInfo(), row.expected);
    }
}

TEST(StaticInfo, TimezoneOffsetShowsWholeHoursOnly)
{
    struct Row {
        int seconds;
        const char* expected;
    };
    // The offset is cut towards zero to whole hours, and the sign is that of the result. 19800 s
    // is 5.5 h and gives +05:00; -12600 s is -3.5 h and gives -03:00, not -04:00; -1800 s becomes
    // zero hours and so reads +00:00.
    const std::vector<Row> rows = {
        {0, "+00:00"},     {3600, "+01:00"},   {36000, "+10:00"},  {19800, "+05:00"},  {-1800, "+00:00"},
        {-3600, "-01:00"}, {-12600, "-03:00"}, {-16200, "-04:00"}, {-18000, "-05:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(VQStaticAnalyticsInfo::timezoneOffsetText(row.seconds), QString::fromLatin1(row.expected));
    }
}

TEST(StaticInfo, ConnectionTypeFromReachability)
{
    const std::vector<std::pair<int, int>> rows = {
        {VQReachability::ReachableViaWiFiOrWired, 1},
        {VQReachability::ReachableViaCellular, 0},
        {VQReachability::NotReachable, -1},
    };
    for (const auto& [status, type] : rows) {
        SCOPED_TRACE(status);
        EXPECT_EQ(VQStaticAnalyticsInfo::connectionTypeForStatus(status), type);
    }
    const int current = VQStaticAnalyticsInfo::deviceInetconnectionType();
    EXPECT_TRUE(current == -1 || current == 0 || current == 1);
}

TEST(StaticInfo, InstallStatusFromTheThreeKeys)
{
    struct Row {
        const char* name;
        std::optional<QString> create, modification, version;
        int expected;
    };
    const std::optional<QString> none;
    // The stored values are compared with the current C, M and 7. A creation date that is missing
    // or differs gives 1 even if the rest matches. With an equal creation date, an unchanged
    // bundle gives 4; once the modification date differs, an equal version gives 2 and a different
    // or missing one gives 3.
    const std::vector<Row> rows = {
        {"nothing stored", none, none, none, 1},
        {"other creation date", "old", "M", "7", 1},
        {"unchanged", "C", "M", "7", 4},
        {"modified, same version", "C", "old", "7", 2},
        {"modified, other version", "C", "old", "6", 3},
        {"modified, no version stored", "C", "old", none, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(VQStaticAnalyticsInfo::installStatus(row.create, row.modification, row.version, QString("C"),
                                                       QString("M"), "7"),
                  row.expected);
    }
}

TEST(StaticInfo, InstallStatusFollowsTheBundleAcrossLaunches)
{
    const QString bundle = makeBundle({{"CFBundleVersion", "7"}});
    setModificationTime(bundle, 1600000000);
    platform::Defaults& defaults = platform::Defaults::standard();

    EXPECT_EQ(VQStaticAnalyticsInfo::appInstallStatus(), 1);
    EXPECT_TRUE(VQStaticAnalyticsInfo::isFirstApplicationLaunch());
    VQStaticAnalyticsInfo::applicationDidFirstLaunch();
    EXPECT_TRUE(defaults.object("create_hash_date").has_value());
    EXPECT_EQ(defaults.string("last_version"), "7");
    EXPECT_EQ(VQStaticAnalyticsInfo::appInstallStatus(), 4) << "a relaunch is no new install";
    EXPECT_FALSE(VQStaticAnalyticsInfo::isFirstApplicationLaunch());

    setModificationTime(bundle, 1600000500);
    // The creation date stands for the bundle's birth; where the file system keeps none, the modification
    // date stands in and a change of it reads as a new install.
    const QDateTime birth = QFileInfo(bundle).birthTime();
    const bool hasBirthTime = birth.isValid() && birth.toSecsSinceEpoch() > 0;
    EXPECT_EQ(VQStaticAnalyticsInfo::appInstallStatus(), hasBirthTime ? 2 : 1);
    if (hasBirthTime) {
        // Status 3 needs a new version as well as a new time. The time is set again after the
        // rewrite, to a value that differs from both earlier ones.
        makeBundle({{"CFBundleVersion", "8"}});
        setModificationTime(bundle, 1600000600);
        EXPECT_EQ(VQStaticAnalyticsInfo::appInstallStatus(), 3);
    }
}

// Prints the device id this process derives.
TESTENV_CHILD(print_device_id)
{
    // The path has to be set before the id is asked for. A new process starts without anything the
    // parent keeps in memory, so equal ids must come from the same file.
    VQStaticAnalyticsInfo::setMachineIdPath(args.value(0));
    printf("%s\n", qPrintable(VQStaticAnalyticsInfo::deviceUniqueId()));
    return 0;
}

TEST(StaticInfo, DeviceIdIsStableAndNotTheMachineId)
{
    const QString path = writeMachineId(QByteArray(machineId) + '\n');
    VQStaticAnalyticsInfo::setMachineIdPath(path);
    const QString id = VQStaticAnalyticsInfo::deviceUniqueId();
    EXPECT_FALSE(QUuid::fromString(id).isNull()) << id.toStdString();
    EXPECT_EQ(id, id.toUpper());
    // machineId has 32 hex digits, as many as a UUID without dashes, so this catches an id that is
    // just the machine id with dashes put in.
    EXPECT_FALSE(QString(id).remove('-').compare(QLatin1String(machineId), Qt::CaseInsensitive) == 0);
    EXPECT_FALSE(VQStaticAnalyticsInfo::deviceUniqueId().contains(QLatin1String(machineId), Qt::CaseInsensitive));

    const testenv::ChildResult other = testenv::runChild("print_device_id", {path});
    ASSERT_EQ(other.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(other.out).trimmed(), VQStaticAnalyticsInfo::deviceUniqueId());
}

TEST(StaticInfo, DeviceIdWithoutMachineIdIsHackintosh)
{
    VQStaticAnalyticsInfo::setMachineIdPath(testenv::root() + "/missing");
    EXPECT_EQ(VQStaticAnalyticsInfo::deviceUniqueId(), "hackintosh");
    VQStaticAnalyticsInfo::setMachineIdPath(writeMachineId(""));
    EXPECT_EQ(VQStaticAnalyticsInfo::deviceUniqueId(), "hackintosh");
}

TEST(StaticInfo, DeviceInfoHoldsTheServiceConstants)
{
    VQStaticAnalyticsInfo::setModelPath(testenv::root() + "/no-model");
    const QVariantMap info = VQStaticAnalyticsInfo::deviceInfo();
    EXPECT_EQ(info.value("manufacture"), "Apple Inc.");
    EXPECT_EQ(info.value("os"), "MACOSX");
    EXPECT_EQ(info.value("orientation"), 2);
    EXPECT_EQ(info.value("type"), 2);
    EXPECT_EQ(info.value("gaid"), "");
    EXPECT_EQ(info.value("carrier_name"), "");
    EXPECT_EQ(info.value("model"), "Unknown Apple Computer Model");
    EXPECT_FALSE(info.contains("user_agent")) << "no user agent on the GUI thread";
    EXPECT_FALSE(info.value("locale").toString().contains('_'));
    const qint64 systemTime = info.value("system_time").toString().toLongLong();
    EXPECT_NEAR(double(systemTime), double(QDateTime::currentSecsSinceEpoch()), 5.0);
    // Pins the number of keys, so a field added to deviceInfo() has to be entered here as well.
    EXPECT_EQ(info.keys().size(), 14);
}

TEST(StaticInfo, ModelComesFromTheHardwareName)
{
    const QString path = testenv::root() + "/product_name";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ThinkPad X1 Carbon\n");
    // Closing flushes the buffered write before deviceModel() reads the file. The trailing newline
    // is not part of the expected name.
    file.close();
    VQStaticAnalyticsInfo::setModelPath(path);
    EXPECT_EQ(VQStaticAnalyticsInfo::deviceModel(), "ThinkPad X1 Carbon");
}

TEST(StaticInfo, GeoInfoIsEmptyWithoutLocationAccess)
{
    EXPECT_FALSE(VQAnalyticsLocation::location().startMonitoringIfHavePermission());
    const QVariantMap geo = VQStaticAnalyticsInfo::geoInfo();
    EXPECT_EQ(geo.size(), 5);
    for (auto it = geo.cbegin(); it != geo.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(it.value().toString(), "");
    }
}

TEST(StaticInfo, CoordinatesWithinOneOfZeroReadEmpty)
{
    // Each value is judged by its own magnitude: 0.5 and 0.9 become empty text, while 3 and -2.5
    // are kept and printed with six decimals.
    VQAnalyticsLocation::location().didUpdateLocation(0.5, 13.4, 0.9, 3, -2.5);
    const VQAnalyticsLocationInfo info = VQAnalyticsLocation::location().locationInfo();
    EXPECT_EQ(info.latitude, "");
    EXPECT_EQ(info.longitude, "13.400000");
    EXPECT_EQ(info.horizontalAccuracy, "");
    EXPECT_EQ(info.verticalAccuracy, "3.000000");
    EXPECT_EQ(info.altitude, "-2.500000");
}
