// Checks the shared library as a host sees it: the values of its exported constants, and the symbols it
// exports (nothing beyond the facade, the constants, the version symbols and the helpers).
#include <brevalo/Brevalo.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <cstring>

// Hosts match these texts literally, so any change to one breaks them. The values spell both
// "splashcreen" and "splashscreen", and each is compared as it stands.
TEST(BrevaloInterface, ConstantsKeepTheirExactValues)
{
    struct Row {
        const char* name;
        const char* value;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {"ZAVsplashScreenWillShow", ZAVsplashScreenWillShow, "com.quorvex.splashcreenwillshow"},
        {"ZAVsplashScreenDidShow", ZAVsplashScreenDidShow, "com.quorvex.splashcreendidshow"},
        {"ZAVsplashScreenShowMoreOne", ZAVsplashScreenShowMoreOne, "com.quorvex.splashcreensecondstart"},
        {"ZAVsplashScreenDidClose", ZAVsplashScreenDidClose, "com.quorvex.splashscreendidclose"},
        {"ZAVadsVideoDidStart", ZAVadsVideoDidStart, "com.quorvex.videostart"},
        {"ZAVadsVideoDidStop", ZAVadsVideoDidStop, "com.quorvex.videostop"},
        {"ZAVclickForVideo", ZAVclickForVideo, "com.quorvex.clickforvideo"},
        {"ZAVclickForBanner", ZAVclickForBanner, "com.quorvex.clickforbanner"},
        {"BrevaloVersion", BrevaloVersion, "3.2.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Compares the characters; comparing the two pointers would say nothing about the text.
        EXPECT_STREQ(row.value, row.expected);
    }
    EXPECT_EQ(BrevaloVersionNumber, 1.0);
    // The text of this one is left open and only has to be present.
    EXPECT_GT(std::strlen(BrevaloVersionString), 0u);
}

namespace {
// Lists the demangled names that the library defines for others to link against. If nm is missing,
// takes too long or fails, the list is empty, so a caller must check for that before drawing
// conclusions from it.
QStringList dynamicSymbols()
{
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", "-C", QString::fromUtf8(BREVALO_LIBRARY_FILE)});
    if (!nm.waitForFinished(30000) || nm.exitCode() != 0)
        return {};
    QStringList names;
    for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        // "<address> <type> <name>"; a lower-case type is a local symbol (unique globals read 'u').
        const QString type = line.section(' ', 1, 1);
        // An upper-case type such as T equals its lower-case form only if the field is empty, so
        // this keeps exported symbols and drops local ones. "u" needs its own exception because it
        // is lower-case and yet global.
        if (type != "u" && type == type.toLower())
            continue;
        // Takes everything from the third field on, since demangled names contain blanks:
        // "LOG(QString const&)" would otherwise be cut after "LOG(QString".
        names.append(line.section(' ', 2));
    }
    return names;
}
}  // namespace

TEST(BrevaloInterface, ExportsOnlyItsInterface)
{
    const QStringList symbols = dynamicSymbols();
    // Without this, an empty list would pass the second loop below without checking anything.
    ASSERT_FALSE(symbols.isEmpty()) << "nm could not read " << BREVALO_LIBRARY_FILE;

    // The two checks work in opposite directions: this list catches an export that has gone
    // missing, the pattern further down one that has been added. Parameter types are part of the
    // demangled name, so changing a signature fails here as well.
    const QStringList required = {
        "ZAVsplashScreenWillShow",
        "ZAVsplashScreenDidShow",
        "ZAVsplashScreenShowMoreOne",
        "ZAVsplashScreenDidClose",
        "ZAVadsVideoDidStart",
        "ZAVadsVideoDidStop",
        "ZAVclickForVideo",
        "ZAVclickForBanner",
        "BrevaloVersion",
        "BrevaloVersionNumber",
        "BrevaloVersionString",
        "setGodTimer(QObject*)",
        "ZAVStringFromKey(QString const&)",
        "ZAVAllowLocale()",
        "LOG(QString const&)",
        "ZAVMainAppBundle()",
        "ZAVUserDefaults()",
        "ZAVObjForKey(QString const&)",
        "ZAVSetObjForKey(QVariant const&, QString const&)",
        "Brevalo::show()",
        "Brevalo::forceShow()",
        "Brevalo::isShowSplashScreen()",
        "Brevalo::addSplashScreenToWindow(QWidget*)",
        "Brevalo::addBannerForWindow(QWidget*)",
        "Brevalo::LOG(QString const&, QString const&)",
        "Brevalo::setSplashScreenTopInset(double, QWidget*)",
        "Brevalo::urlFromAppID(QString const&)",
    };
    for (const QString& name : required) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(symbols.contains(name));
    }

    // Anchored at both ends and case-sensitive, so names in the inner brevalo namespace don't pass
    // as members of Brevalo. A nested name or a vtable of Brevalo doesn't fit either. The last
    // alternatives are symbols that the toolchain adds by itself.
    static const QRegularExpression allowed(
        "^(Brevalo::\\w+\\(.*\\)|ZAV\\w+(\\(.*\\))?|BrevaloVersion(Number|String)?|setGodTimer\\(QObject\\*\\)|"
        "LOG\\(QString const&\\)|_init|_fini|__bss_start|_edata|_end)$");
    for (const QString& name : symbols) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(allowed.match(name).hasMatch());
    }
}

// Looks at direct dependencies only: the dynamic section names the libraries this one asks for,
// not those that they load in turn.
TEST(BrevaloInterface, LinksNothingOfWordmere)
{
    QProcess readelf;
    readelf.start("readelf", {"-d", QString::fromUtf8(BREVALO_LIBRARY_FILE)});
    ASSERT_TRUE(readelf.waitForFinished(30000));
    // Only the needed libraries: the run path names the build folder, which may be called anything.
    QStringList needed;
    for (const QString& line : QString::fromUtf8(readelf.readAllStandardOutput()).split(u'\n')) {
        if (line.contains("(NEEDED)"))
            needed << line;
    }
    // The exit code of readelf isn't checked, so this is what catches a failed run. With no lines
    // to search, the checks for unwanted names would all pass.
    ASSERT_FALSE(needed.isEmpty());
    const QString dynamic = needed.join(u'\n');
    EXPECT_TRUE(dynamic.contains("libplatformkit"));
    // Matched as parts of a name in any case, so a prefix such as "wm_" covers every library whose
    // name contains it.
    for (const char* part : {"wm_", "wordmere", "analytics", "tallyvane"}) {
        SCOPED_TRACE(part);
        EXPECT_FALSE(dynamic.contains(part, Qt::CaseInsensitive));
    }
}
