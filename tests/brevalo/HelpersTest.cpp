/*
 * These tests cover the library's small helpers: choosing a language and parsing its text table,
 * looking up texts, debug logging, stored settings, the device id, the connection check and store
 * links. Most are tables of inputs and expected results, with byte strings and temporary folders
 * standing in for real files. Some state is shared by the whole process, namely the message
 * handler, debug mode and the standard settings, so the order of steps inside the tests that touch
 * it matters.
 */
#include "AdsMacHelper.h"
#include "StandardNames.h"
#include "StoreLinks.h"

#include <brevalo/Brevalo.h>

#include "support/TestEnv.h"

#include <platform/Defaults.h>
#include <platform/MachineId.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using brevalo::StandardNames;
using brevalo::TextTable;

namespace {

// Writes each 16-bit unit byte by byte, so the result doesn't depend on the byte order of the
// machine: "A" becomes 41 00 in little endian and 00 41 in big endian.
QByteArray utf16(const QString& text, bool littleEndian, bool bom)
{
    QByteArray out;
    if (bom)
        out += littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xff);
        out.append(littleEndian ? lo : hi);
        out.append(littleEndian ? hi : lo);
    }
    return out;
}

}  // namespace

TEST(StandardNames, LanguageChoice)
{
    struct Row {
        QStringList preferred;
        QString expected;
    };
    // The part before the first hyphen decides, and the first preferred language that has a table
    // wins. {"pl-PL", "uk", "ja-JP"} passes over two and gives "ja", while without the third it
    // falls back to "en". Script and region don't matter, so zh-Hant-TW still gets zh-Hans.
    const std::vector<Row> rows = {
        {{"de-AT", "en-GB"}, "de"},
        {{"zh-Hant-TW"}, "zh-Hans"},
        {{"zh-Hans-CN"}, "zh-Hans"},
        {{"pt-BR"}, "pt-PT"},
        {{"ko-KR"}, "ko"},
        {{"pl-PL", "uk"}, "en"},
        {{"pl-PL", "uk", "ja-JP"}, "ja"},
        {{"C"}, "en"},
        {{}, "en"},
        {{"ru"}, "ru"},
        {{"EN-us"}, "en"},  // codes compare exactly: "EN" is not "en", so nothing matched
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.preferred.join(',').toStdString());
        EXPECT_EQ(StandardNames::curentLocaleIdentifier(row.preferred), row.expected);
    }
}

TEST(StandardNames, AllowedLanguagesInTheirOrder)
{
    // "ru" stands in the list twice, and the comparison holds both the repeat and the order in
    // place.
    EXPECT_EQ(ZAVAllowLocale(), QStringList({"en", "ru", "de", "es", "fr", "it", "ko", "pt", "ru", "ja", "zh"}));
}

TEST(StandardNames, ParserTable)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        TextTable expected;
    };
    const QString basic = QStringLiteral("\"Title\" = \"Hello\";\n");
    // The parser works by position. After the opening quote of a value it drops the last two
    // characters without looking at them, normally the closing quote and the semicolon. A trailing
    // CR shifts that by one, so the value v comes out as v followed by a quote. In a key,
    // everything between the first character and the last quote is kept. Bytes that don't decode
    // spoil the whole table, not just one line: the stray byte and the lone surrogate both follow
    // a good line, and yet the result is empty.
    const std::vector<Row> rows = {
        {"UTF-16 LE with BOM", utf16(basic, true, true), {{"Title", "Hello"}}},
        {"UTF-16 BE with BOM", utf16(basic, false, true), {{"Title", "Hello"}}},
        {"UTF-16 BE without BOM", utf16(basic, false, false), {{"Title", "Hello"}}},
        {"UTF-8 bytes read as UTF-16 do not match the separator", basic.toUtf8(), {}},
        {"odd byte count does not decode", utf16(basic, true, true) + 'x', {}},
        {"lone surrogate does not decode", utf16(basic, true, true) + QByteArray("\x00\xD8", 2), {}},
        {"no blank after the equals sign", utf16("\"Title\" =\"Hello\";\n", true, true), {}},
        {"duplicate keys: the later wins",
         utf16("\"A\" = \"one\";\n\"A\" = \"two\";\n\"B\" = \"three\";", true, true),
         {{"A", "two"}, {"B", "three"}}},
        {"comments and blank lines are skipped",
         utf16("/* note */\n\n// other\n\"K\" = \"v\";\n", true, true),
         {{"K", "v"}}},
        {"separator twice skips the line", utf16("\"K\" = \"a\" = \"b\";\n", true, true), {}},
        {"CR LF line ends cost the quote its place", utf16("\"K\" = \"v\";\r\n", true, true), {{"K", "v\""}}},
        {"key keeps everything up to the last quote",
         utf16("\"Say \"hi\"\" = \"x\";\n", true, true),
         {{"Say \"hi\"", "x"}}},
        {"escapes stay as written", utf16("\"K\" = \"a\\nb\\\"\";\n", true, true), {{"K", "a\\nb\\\""}}},
        {"first part without a quote after its first character", utf16("\" = \"x\";\n", true, true), {}},
        {"text shorter than two characters", utf16("\"K\" = \";", true, true), {}},
        {"text of exactly two characters is empty", utf16("\"K\" = \"\";", true, true), {{"K", ""}}},
        {"empty file", QByteArray(), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StandardNames::parseTable(row.bytes), row.expected);
    }
}

TEST(StandardNames, MissingFileGivesAnEmptyTable)
{
    // A path that doesn't exist and a language without a table end alike, in an empty table and
    // not in an error.
    EXPECT_TRUE(StandardNames::getInfoFromURL(QUrl::fromLocalFile("/nonexistent/Localizable.strings")).isEmpty());
    EXPECT_TRUE(StandardNames::getInfoFromURL(StandardNames::tableUrl("xx")).isEmpty());
}

TEST(StandardNames, EverySelectableLanguageHasEverySplashText)
{
    QStringList languages;
    // Each code goes through the same choice as a user's preference, so the tables checked below
    // are the ones that can really be selected.
    for (const QString& code : ZAVAllowLocale())
        languages.append(StandardNames::curentLocaleIdentifier({code}));
    languages.removeDuplicates();
    // Eleven codes leave ten languages, because "ru" is listed twice.
    ASSERT_EQ(languages.size(), 10);
    for (const QString& language : languages) {
        SCOPED_TRACE(language.toStdString());
        const TextTable table = StandardNames::getInfoFromURL(StandardNames::tableUrl(language));
        for (const char* key : {"ApplicationWillBeLaunchedTextFirst", "ApplicationWillBeLaunchedTextSecond"}) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(table.contains(key));
            EXPECT_FALSE(table.value(key).trimmed().isEmpty());
            // A text equal to its key would look just like a failed lookup, which answers with the
            // key itself.
            EXPECT_NE(table.value(key), QString::fromLatin1(key));
        }
    }
}

TEST(Helpers, StringFromKey)
{
    // Qt's == treats a null and an empty string as equal, so these two lines check for no text,
    // not for nullness.
    EXPECT_EQ(ZAVStringFromKey(QString()), QString(""));
    EXPECT_EQ(ZAVStringFromKey(""), QString(""));
    EXPECT_EQ(ZAVStringFromKey("NoSuchKeyAnywhere"), QString("NoSuchKeyAnywhere"));
    const QString text = ZAVStringFromKey("ApplicationWillBeLaunchedTextFirst");
    EXPECT_FALSE(text.isEmpty());
    // An unknown key comes back unchanged, so a different text proves that the table was found and
    // read.
    EXPECT_NE(text, QString("ApplicationWillBeLaunchedTextFirst"));
}

namespace {
// Qt takes the message handler as a plain function pointer, which can't carry state, so the
// messages collect in a variable outside the test.
QStringList captured;
void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    captured.append(message);
}
}  // namespace

TEST(Helpers, LogWritesOnlyInDebugMode)
{
    // The quiet half has to come first: debug mode must still be off here, and nothing in this
    // test turns it off again.
    captured.clear();
    qInstallMessageHandler(capture);
    LOG("quiet");
    Brevalo::LOG("WARNING", "still quiet");
    EXPECT_TRUE(captured.isEmpty());
    Brevalo::activateDebugMode();
    LOG("heard");
    Brevalo::LOG("ERROR", "Window is Empty!");
    // Null brings back Qt's default handler. The checks above are EXPECT and not ASSERT, so a
    // failure can't leave the test with the capturing handler still installed.
    qInstallMessageHandler(nullptr);
    EXPECT_EQ(captured, QStringList({"heard", "BREVALO :: ERROR :: Window is Empty!"}));
}

// Runs as a process of its own and reports through its exit code: 0 when it reads the stored
// bytes, 1 for anything else, including no value.
TESTENV_CHILD(readBrevaloKey)
{
    const QVariant value = ZAVObjForKey("eventStackData");
    return value.toByteArray() == QByteArray("queued") ? 0 : 1;
}

TEST(Helpers, SetObjForKeyIsVisibleToAnotherProcessAtOnce)
{
    // The key must be unset at the start, or the child could succeed on a value from an earlier
    // run.
    EXPECT_FALSE(ZAVObjForKey("eventStackData").isValid());
    ZAVSetObjForKey(QByteArray("queued"), "eventStackData");
    EXPECT_EQ(ZAVObjForKey("eventStackData").toByteArray(), QByteArray("queued"));
    EXPECT_EQ(testenv::runChild("readBrevaloKey").exitCode, 0);

    // Storing an invalid value removes the key. The child then reads an empty byte array, which
    // differs from "queued", and exits with 1.
    ZAVSetObjForKey(QVariant(), "eventStackData");
    EXPECT_FALSE(ZAVObjForKey("eventStackData").isValid());
    EXPECT_EQ(testenv::runChild("readBrevaloKey").exitCode, 1);
    // Compares addresses: both names must lead to the same settings object, not to two with equal
    // contents.
    EXPECT_EQ(&ZAVUserDefaults(), &platform::Defaults::standard());
}

TEST(AdsMacHelper, DeviceIdIsDerivedWithBrevalosOwnKey)
{
    QFile machineId("/etc/machine-id");
    ASSERT_TRUE(machineId.open(QIODevice::ReadOnly)) << "the test needs a machine id";
    const QString raw = QString::fromLatin1(machineId.readAll().trimmed());

    const QString id = brevalo::AdsMacHelper::getSystemUUID();
    // 32 hexadecimal digits and four hyphens.
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, brevalo::AdsMacHelper::getSystemUUID());
    EXPECT_EQ(id, platform::derivedMachineUuid(brevalo::AdsMacHelper::kDeviceIdKey));
    EXPECT_NE(id, platform::derivedMachineUuid("another library"));
    // The machine id is written without hyphens, so they are taken out of the derived id first.
    // Otherwise the raw value could be present and go unnoticed.
    EXPECT_FALSE(QString(id).remove('-').contains(raw, Qt::CaseInsensitive));
}

namespace {
// Returns void because gtest's ASSERT needs it. A failed open leaves only this helper, and the
// calling test goes on. The file is closed on return, so its text is on disk before anything reads
// it.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}
}  // namespace

TEST(AdsMacHelper, ConnectionTestNeedsADefaultRouteOnAnInterfaceThatIsUp)
{
    // The samples follow the kernel's route tables. An all-zero destination marks a default route,
    // and the lowest flag bit says that the route is up: 0003 has it, 0002 doesn't. The IPv6
    // reject route also has an all-zero destination, but its flags 00200200 lack that bit.
    const QByteArray head = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const QByteArray v4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    const QByteArray v4Local = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
    const QByteArray v6Default = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                 "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";
    const QByteArray v6Reject = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
    struct Row {
        const char* name;
        QByteArray route, ipv6Route, flags, operstate;
        bool expected;
    };
    // A usable route isn't enough. The interface needs the lowest bit in its flags, set in 0x1003
    // and clear in 0x1002, and an operstate of "down" still rules it out when that bit is set.
    const std::vector<Row> rows = {
        {"IPv4 default route, interface up", head + v4Default + v4Local, "", "0x1003", "up", true},
        {"no default route", head + v4Local, v6Reject, "0x1003", "up", false},
        {"interface down", head + v4Default, "", "0x1002", "down", false},
        {"interface up but no carrier", head + v4Default, "", "0x1003", "down", false},
        {"route not up", head + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "", "0x1003", "up",
         false},
        {"IPv6 default route only", head, v6Default, "0x1003", "up", true},
        {"IPv6 reject route only", head, v6Reject, "0x9", "unknown", false},
        {"no tables at all", "", "", "0x1003", "up", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new folder for each row, so a route table from an earlier row can't be found by a
        // later one.
        QTemporaryDir dir;
        // An empty table is not written at all, so "no tables at all" tests absent files, whereas
        // a row with just the header tests a table without routes.
        if (!row.route.isEmpty())
            writeFile(dir.filePath("proc/route"), row.route);
        if (!row.ipv6Route.isEmpty())
            writeFile(dir.filePath("proc/ipv6_route"), row.ipv6Route);
        for (const char* iface : {"eth0", "lo"}) {
            writeFile(dir.filePath(QString("sys/%1/flags").arg(iface)), row.flags + "\n");
            writeFile(dir.filePath(QString("sys/%1/operstate").arg(iface)), row.operstate + "\n");
        }
        EXPECT_EQ(brevalo::AdsMacHelper::hasDefaultRoute(dir.filePath("proc"), dir.filePath("sys")), row.expected);
    }
}

TEST(StoreLinks, AppPage)
{
    struct Row {
        QString id;
        QString expected;
    };
    // The letters "id" are dropped in either case, before or after the number, and the link puts a
    // single "id" back. In "i d42" the blank keeps them apart, so what remains is no number and
    // the link is empty.
    const std::vector<Row> rows = {
        {"42", "macappstores://apps.quorvex.com/app/id42"},     {"Id42", "macappstores://apps.quorvex.com/app/id42"},
        {"ID42", "macappstores://apps.quorvex.com/app/id42"},   {"i d42", ""},
        {"42idid", "macappstores://apps.quorvex.com/app/id42"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id.toStdString());
        EXPECT_EQ(brevalo::StoreLinks::appPage(row.id).toString(), row.expected);
    }
    // Set after the rows, which expect the default host. The next call already uses the new one,
    // so the host is not fixed at first use.
    platform::Defaults::standard().set("BrevaloStoreHost", "store.test");
    EXPECT_EQ(brevalo::StoreLinks::appPage("7").toString(), QString("macappstores://store.test/app/id7"));
}

TEST(StoreLinks, OnlyHttpsAndTheStoreSchemeOpen)
{
    struct Row {
        QString link;
        QString expected;
    };
    // A store link is turned into https with the same host and path, whatever the case of its
    // scheme. A refused link comes back as an empty URL, and https alone doesn't suffice: a link
    // with a user name and password is refused too.
    const std::vector<Row> rows = {
        {"https://example.com/app", "https://example.com/app"},
        {"macappstores://apps.quorvex.com/app/id42", "https://apps.quorvex.com/app/id42"},
        {"MacAppStores://apps.quorvex.com/app/id42", "https://apps.quorvex.com/app/id42"},
        {"http://example.com/app", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"https://user:pw@example.com/", ""},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link.toStdString());
        EXPECT_EQ(brevalo::StoreLinks::openableLink(QUrl(row.link)).toString(), row.expected);
    }
}
