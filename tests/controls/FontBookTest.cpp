/*
 * Checks how font names become fonts along two paths: resource fonts loaded by file name from the
 * bundle, and installed fonts looked up by family. When either path finds nothing, the builders
 * must fall back to the system font at the requested size. resourceFontFailures is shared by a
 * normal test and by a child process that starts with a reduced font configuration. That child
 * also proves that fonts loaded from files do not leak into the installed look-up, so it has to
 * load them before it asks.
 */
#include "controls/FontBook.h"
#include "controls/AttributedString.h"

#include "support/TestEnv.h"

#include <platform/Bundle.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace wm;

namespace {

struct ResourceFontRow {
    // The font file's name without its extension, which need not resemble the family stored inside
    // the file.
    const char* name;
    const char* family;
    const char* style;
};
// The first two rows share a family, so only the style name shows that the right file was used.
const std::vector<ResourceFontRow> kResourceFonts = {
    {"BebasNeue Bold", "Bebas Neue", "Bold"},
    {"BebasNeue Regular", "Bebas Neue", "Regular"},
    {"SF-Compact-Display-Bold", "Inter Display", "Bold"},
    {"SF-Text-Regular", "Inter", "Regular"},
};

// Checks that each resource font loads from its file and resolves to that face; returns the failures.
QStringList resourceFontFailures()
{
    // Failures are collected as text instead of asserted, because the child process also calls
    // this and reports through stderr and its exit code.
    QStringList failures;
    for (const ResourceFontRow& row : kResourceFonts) {
        const std::optional<QFont> font = AttributedString::fontFromBundle(QLatin1String(row.name), 16);
        if (!font) {
            failures << QStringLiteral("%1: not loaded").arg(QLatin1String(row.name));
            continue;
        }
        // Describes the font actually matched, so a silent substitution shows up as a wrong
        // family, style or size.
        const QFontInfo info(*font);
        if (info.family() != QLatin1String(row.family) || info.pixelSize() != 16 ||
            info.styleName() != QLatin1String(row.style))
            failures << QStringLiteral("%1: resolved to %2 %3 %4px")
                            .arg(QLatin1String(row.name), info.family(), info.styleName())
                            .arg(info.pixelSize());
    }
    return failures;
}

}  // namespace

TEST(FontBook, LoadsEveryResourceFontFromItsFile)
{
    const QStringList failures = resourceFontFailures();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST(FontBook, NameWithoutFileOrWithItsExtensionGivesNoFont)
{
    // Covers a file that does not exist, a name that already carries the extension, an empty name,
    // and a path that climbs out of the folder and back.
    for (const char* name : {"Missing Font", "BebasNeue Bold.otf", "", "../resources/BebasNeue Bold"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(AttributedString::fontFromBundle(QLatin1String(name), 16).has_value());
    }
}

TEST(FontBook, UnreadableFontFileGivesNoFontAndBuildersUseTheSystemFont)
{
    QTemporaryDir bundle;
    // QFile creates no folders, so this one must exist before the file is opened.
    QDir(bundle.path()).mkpath(QStringLiteral("Resources"));
    QFile broken(bundle.path() + QStringLiteral("/Resources/BebasNeue Bold.otf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a font at all");
    // Closing flushes the text to disk, so the loader finds a file that exists but cannot be
    // parsed.
    broken.close();
    // From here on the look-up reads the temporary bundle. The name itself is a valid resource
    // font, so only the file's content can make it fail.
    platform::Bundle::setMainRoot(bundle.path());

    EXPECT_FALSE(AttributedString::fontFromBundle(QStringLiteral("BebasNeue Bold"), 16).has_value());
    const AttributedText title = AttributedString::getAttributedStringShadow(
        QStringLiteral("MENU"), QStringLiteral("BebasNeue Bold"), 16, Qt::white);
    ASSERT_TRUE(title.font().has_value());
    // Compared with systemFont() rather than a fixed name, because the system family differs
    // between machines.
    EXPECT_EQ(title.font()->family(), FontBook::systemFont(16).family());
    EXPECT_EQ(title.font()->pixelSize(), 16);
    const AttributedText missing =
        AttributedString::getAttributedString(QStringLiteral("Next"), 18, Qt::white, QStringLiteral("No Such Font"));
    ASSERT_TRUE(missing.font().has_value());
    EXPECT_EQ(missing.font()->pixelSize(), 18);
}

TEST(FontBook, InstalledLookUpFallsBackToTheSystemFontAndKnowsItsStandIn)
{
    const AttributedText ok = AttributedString::attributedString(QStringLiteral("OK"), 22, Qt::AlignHCenter, Qt::white,
                                                                 QStringLiteral("SFCompact-Dysplay"));
    ASSERT_TRUE(ok.font().has_value());
    EXPECT_EQ(ok.font()->family(), FontBook::systemFont(22).family());
    EXPECT_EQ(ok.font()->pixelSize(), 22);

    const AttributedText label = AttributedString::attributedString(QStringLiteral("Hello"), 18, Qt::AlignLeft,
                                                                    Qt::white, QStringLiteral("Chalkboard"));
    ASSERT_TRUE(label.font().has_value());
    EXPECT_EQ(QFontInfo(*label.font()).family(), QStringLiteral("Comic Neue"));
    EXPECT_EQ(label.font()->pixelSize(), 18);
    // Chalkboard is drawn with Comic Neue, yet the look-up must report it as installed.
    EXPECT_TRUE(FontBook::shared().isInstalledFamily(QStringLiteral("Chalkboard")));
}

// A machine without the font packages: the child sees only one system font folder.
TESTENV_CHILD(fontsWithoutPackages)
{
    // Read before any resource font is loaded, because families() also lists fonts the application
    // has added. Each failing step returns its own exit code, from 2 to 6, and 0 means that all
    // passed.
    const QStringList systemFamilies = QFontDatabase::families();
    for (const char* family : {"Bebas Neue", "Inter", "Inter Display", "Comic Neue"}) {
        if (systemFamilies.contains(QLatin1String(family))) {
            std::fprintf(stderr, "the system still offers %s\n", family);
            return 2;
        }
    }
    // Must run before the look-ups below: they prove something only once these fonts are loaded in
    // the process.
    const QStringList failures = resourceFontFailures();
    if (!failures.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failures.join(u'\n')));
        return 3;
    }
    // Loaded resource fonts stay out of the installed-font look-up.
    for (const char* family : {"Bebas Neue", "Inter", "Inter Display", "BebasNeue Bold", "SF-Text-Regular"}) {
        if (FontBook::shared().isInstalledFamily(QLatin1String(family)) ||
            FontBook::shared().installedFont(QLatin1String(family), 12).has_value()) {
            std::fprintf(stderr, "installed look-up finds %s\n", family);
            return 4;
        }
    }
    // Bebas Neue is loaded by now, but this builder searches installed fonts only and so must end
    // at the system font.
    const AttributedText title = AttributedString::attributedString(QStringLiteral("Hi"), 13, Qt::AlignHCenter,
                                                                    Qt::white, QStringLiteral("Bebas Neue"));
    if (!title.font() || title.font()->family() != FontBook::systemFont(13).family())
        return 5;
    const AttributedText label = AttributedString::attributedString(QStringLiteral("Hi"), 13, Qt::AlignHCenter,
                                                                    Qt::white, QStringLiteral("Chalkboard"));
    if (!label.font() || QFontInfo(*label.font()).family() != QStringLiteral("Comic Neue"))
        return 6;
    return 0;
}

TEST(FontBook, ResourceFontsLoadWithoutFontPackagesAndStayOutOfTheInstalledLookUp)
{
    QTemporaryDir dir;
    const QString conf = dir.path() + QStringLiteral("/fonts.conf");
    QFile file(conf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Limits fontconfig to one folder and keeps its cache in the temporary directory, which is
    // removed when the test ends.
    file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                              "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
                              "<cachedir>%1/cache</cachedir></fontconfig>\n")
                   .arg(dir.path())
                   .toUtf8());
    file.close();

    const QByteArray previous = qgetenv("FONTCONFIG_FILE");
    // Set before the child starts, because fontconfig reads the variable when it initialises. This
    // process may already have its fonts set up, hence the separate one.
    qputenv("FONTCONFIG_FILE", conf.toUtf8());
    const testenv::ChildResult result = testenv::runChild(QStringLiteral("fontsWithoutPackages"));
    // An unset variable and an empty one both read as empty here, and both end up unset.
    if (previous.isEmpty())
        qunsetenv("FONTCONFIG_FILE");
    else
        qputenv("FONTCONFIG_FILE", previous);

    EXPECT_FALSE(result.crashed);
    // On failure, prints what the child wrote to stderr, which names the font for codes 2 to 4.
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
}
