/*
 * Checks how a bundle finds resource files and reads its property list. Most tests lay out a small
 * bundle in a temporary folder, with an Info.plist at the top and files under Resources, and then
 * open a Bundle on that folder. The last test instead reads the main bundle that belongs to the
 * build. A failed lookup is expected to give an empty path, an empty string or an invalid value.
 */
#include <platform/Bundle.h>
#include <platform/PlistValue.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::Bundle;

namespace {

// The file is flushed and closed when the helper returns, so a Bundle opened afterwards sees its
// full content. A failed ASSERT leaves only this helper, not the calling test.
void touch(const QString& path, const QByteArray& content = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

}  // namespace

TEST(Bundle, FindsResourcesByNameAndType)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/Resources");
    touch(dir.path() + "/Resources/Farrowlight 2 bannershit.mp4");
    touch(dir.path() + "/Resources/Easy.txt");
    touch(dir.path() + "/Resources/Easy.png");
    touch(dir.path() + "/Resources/README");
    const Bundle bundle(dir.path());

    struct Row {
        const char* name;
        const char* type;
        const char* expected;  // file name, or "" for none
    };
    // A leading dot in the type is accepted. An empty type means the exact name, so README is
    // found but Easy is not, although Easy.txt exists. The "../Resources/Easy" row would lead to a
    // real file, yet a name with a path in it finds nothing.
    const Row rows[] = {
        {"Farrowlight 2 bannershit", "mp4", "Farrowlight 2 bannershit.mp4"},
        {"Farrowlight 2 bannershit", ".mp4", "Farrowlight 2 bannershit.mp4"},
        {"Easy", "txt", "Easy.txt"},
        {"README", "", "README"},
        {"Easy", "", ""},
        {"Hard", "txt", ""},
        {"../Resources/Easy", "txt", ""},
        {"", "txt", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " / " + row.type);
        const QString path = bundle.pathForResource(row.name, row.type);
        if (*row.expected)
            EXPECT_EQ(path, dir.path() + "/Resources/" + row.expected);
        else
            EXPECT_TRUE(path.isEmpty()) << path.toStdString();
    }
}

TEST(Bundle, PictureLookUpConsidersPictureTypesOnly)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/Resources");
    touch(dir.path() + "/Resources/Medium.txt");
    touch(dir.path() + "/Resources/Easy.txt");
    touch(dir.path() + "/Resources/Easy.png");
    const Bundle bundle(dir.path());
    EXPECT_EQ(bundle.pathForImage("Easy"), dir.path() + "/Resources/Easy.png");
    // The name exists, but only as text, so it does not count as a picture.
    EXPECT_TRUE(bundle.pathForImage("Medium").isEmpty());
}

TEST(Bundle, ReadsItsInfoDictionary)
{
    QTemporaryDir dir;
    const QVariantMap info{{"CFBundleShortVersionString", "2.5"}, {"TallyvaneAppId", "mac.1.test"}};
    touch(dir.path() + "/Info.plist", platform::plist::toBinary(info));
    const Bundle bundle(dir.path());
    EXPECT_EQ(bundle.shortVersion(), "2.5");
    EXPECT_EQ(bundle.infoValue("TallyvaneAppId").toString(), "mac.1.test");
    EXPECT_FALSE(bundle.infoValue("Missing").isValid());
    // A folder that does not exist still makes a usable bundle, just one without values.
    EXPECT_TRUE(Bundle(dir.path() + "/nowhere").shortVersion().isEmpty());
}

TEST(Bundle, TheMainBundleOfTheBuildCarriesTheGeneratedInfo)
{
    // These values come from the build, so apart from the fixed name they are only checked for
    // being present.
    const Bundle& main = Bundle::main();
    EXPECT_FALSE(main.shortVersion().isEmpty());
    EXPECT_EQ(main.infoValue("CFBundleName").toString(), "Wordmere");
    EXPECT_FALSE(main.infoValue("TallyvaneAppId").toString().isEmpty());
    for (const char* key : {"CFBundleVersion", "CFBundleDisplayName", "CFBundleIdentifier"})
        EXPECT_FALSE(main.infoValue(key).toString().isEmpty()) << key;
}
