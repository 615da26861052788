#include "ConsoleCapture.h"
#include "TestEnv.h"

#include <platform/Defaults.h>
#include <platform/PlistValue.h>
#include <platform/UserDefaults.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using platform::Defaults;
using platform::UserDefaults;

namespace {

const QString kKey = QStringLiteral("value");

struct Row {
    const char* name;
    QVariant stored;  // invalid: no key
    bool asBool;
    qint64 asInt;
    double asDouble;
    const char* asString;
};

}  // namespace

// Every getter over every kind of stored value. Fallbacks (true, 7, 7.5, "fallback") only for a missing key.
TEST(UserDefaults, TypedReadsFollowTheStoreConversions)
{
    const Row rows[] = {
        {"missing", QVariant(), true, 7, 7.5, "fallback"},
        {"true", QVariant(true), true, 1, 1.0, "1"},
        {"false", QVariant(false), false, 0, 0.0, "0"},
        {"zero", QVariant(qint64(0)), false, 0, 0.0, "0"},
        {"integer", QVariant(qint64(42)), true, 42, 42.0, "42"},
        {"negative", QVariant(qint64(-3)), true, -3, -3.0, "-3"},
        {"real", QVariant(0.15), true, 0, 0.15, "0.15"},
        {"real 2.9", QVariant(2.9), true, 2, 2.9, "2.9"},
        {"float", QVariant(0.5f), true, 0, 0.5, "0.5"},
        {"numeric text", QVariant(QStringLiteral("12.5")), true, 12, 12.5, "12.5"},
        {"zero text", QVariant(QStringLiteral("0")), false, 0, 0.0, "0"},
        {"YES", QVariant(QStringLiteral("YES")), true, 0, 0.0, "YES"},
        {"true text", QVariant(QStringLiteral("true")), true, 0, 0.0, "true"},
        {"one text", QVariant(QStringLiteral("1")), true, 1, 1.0, "1"},
        {"other text", QVariant(QStringLiteral("abc")), false, 0, 0.0, "abc"},
        {"empty text", QVariant(QString()), false, 0, 0.0, ""},
        {"data", QVariant(QByteArray("\x01\x02", 2)), false, 0, 0.0, ""},
        {"array", QVariant(QVariantList{1, 2}), false, 0, 0.0, ""},
        {"dictionary", QVariant(QVariantMap{{"a", 1}}), false, 0, 0.0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UserDefaults::RemoveKey(kKey);
        if (row.stored.isValid())
            Defaults::standard().set(kKey, row.stored);
        EXPECT_EQ(UserDefaults::KeyExist(kKey), row.stored.isValid());
        EXPECT_EQ(UserDefaults::GetBool(kKey, true), row.asBool);
        EXPECT_EQ(UserDefaults::GetInt(kKey, 7), row.asInt);
        EXPECT_FLOAT_EQ(UserDefaults::GetFloat(kKey, 7.5f), float(row.asDouble));
        EXPECT_DOUBLE_EQ(UserDefaults::GetDouble(kKey, 7.5), row.asDouble);
        EXPECT_EQ(UserDefaults::GetString(kKey, "fallback"), QString::fromUtf8(row.asString));
    }
}

TEST(UserDefaults, StoredFalseAndZeroExistAndBeatTheFallback)
{
    UserDefaults::SetBool(false, "E_music_isMuted");
    UserDefaults::SetInt(0, "count");
    UserDefaults::SetFloat(0.0f, "E_music_currentVolume");
    EXPECT_TRUE(UserDefaults::KeyExist("E_music_isMuted"));
    EXPECT_TRUE(UserDefaults::KeyExist("count"));
    EXPECT_FALSE(UserDefaults::GetBool("E_music_isMuted", true));
    EXPECT_EQ(UserDefaults::GetInt("count", 9), 0);
    EXPECT_EQ(UserDefaults::GetFloat("E_music_currentVolume", 0.3f), 0.0f);
    EXPECT_TRUE(UserDefaults::GetBool("E_music_state", true));  // never written
}

TEST(UserDefaults, SettersAreReadBackAtOnceAndRemoveKeyRestoresTheFallback)
{
    UserDefaults::SetString("hello", "s");
    UserDefaults::SetDouble(2.25, "d");
    UserDefaults::SetFloat(0.15f, "f");
    EXPECT_EQ(UserDefaults::GetString("s", ""), "hello");
    EXPECT_EQ(UserDefaults::GetDouble("d", 0), 2.25);
    EXPECT_EQ(UserDefaults::GetFloat("f", 0), 0.15f);
    UserDefaults::RemoveKey("s");
    EXPECT_FALSE(UserDefaults::KeyExist("s"));
    EXPECT_EQ(UserDefaults::GetString("s", "fb"), "fb");
}

TEST(UserDefaults, SettersDoNotWriteTheFileButDeleteAllDoes)
{
    const QString path = Defaults::standard().filePath();
    UserDefaults::SetBool(true, "a");
    EXPECT_FALSE(QFileInfo::exists(path));  // saved later, on the event loop
    ASSERT_TRUE(Defaults::standard().synchronize());
    UserDefaults::SetBool(true, "b");
    UserDefaults::DeleteAll();
    EXPECT_FALSE(UserDefaults::KeyExist("a"));
    EXPECT_TRUE(Defaults::standard().dictionaryRepresentation().isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto onDisk = platform::plist::parse(file.readAll());
    EXPECT_TRUE(!onDisk || onDisk->toMap().isEmpty());
}

TEST(Defaults, TheStandardStoreIsTheConfigFileOfTheApplication)
{
    EXPECT_EQ(Defaults::standard().filePath(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/Wordmere/Wordmere.plist");
}

TEST(Defaults, ChangesReachTheFileSoonWithoutAnExplicitSave)
{
    UserDefaults::SetFloat(0.25f, "E_sound_currentVolume");
    const QString path = Defaults::standard().filePath();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 10000));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto root = platform::plist::parse(file.readAll());
    ASSERT_TRUE(root.has_value());
    EXPECT_DOUBLE_EQ(root->toMap().value("E_sound_currentVolume").toDouble(), double(0.25f));
    EXPECT_TRUE(file.fileName().endsWith(".plist"));
}

TESTENV_CHILD(defaults_writer)
{
    UserDefaults::SetFloat(0.15f, "E_music_currentVolume");
    UserDefaults::SetBool(false, "E_sound_isMuted");
    UserDefaults::SetString("Grüße", "text");
    return 0;  // no explicit save: the store must still reach the file when the program ends
}

TESTENV_CHILD(defaults_reader)
{
    const bool ok = UserDefaults::GetFloat("E_music_currentVolume", 1.0f) == 0.15f &&
                    UserDefaults::KeyExist("E_sound_isMuted") && !UserDefaults::GetBool("E_sound_isMuted", true) &&
                    UserDefaults::GetString("text", "") == QStringLiteral("Grüße");
    return ok ? 0 : 1;
}

TEST(Defaults, AValueSetInOneProcessIsReadByTheNext)
{
    ASSERT_EQ(testenv::runChild("defaults_writer").exitCode, 0);
    EXPECT_EQ(testenv::runChild("defaults_reader").exitCode, 0);
    EXPECT_EQ(UserDefaults::GetString("text", ""), QStringLiteral("Grüße"));
}

TEST(Defaults, AnUnreadableFileIsMovedAsideAndANewOneIsMadeOnSave)
{
    const QString path = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Other/Other.plist";
    const QByteArray damaged("bplist00 this is not a property list");
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    Defaults store(path);
    EXPECT_TRUE(store.dictionaryRepresentation().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    const QStringList aside = QDir(QFileInfo(path).absolutePath()).entryList({"Other.plist.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(path).absolutePath() + u'/' + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    store.set("k", 1);
    EXPECT_TRUE(store.synchronize());
    Defaults again(path);
    EXPECT_EQ(again.integer("k"), 1);
}

namespace {

QString otherSettings()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Other/Other.plist";
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList folderEntries(const QString& path)
{
    return QDir(QFileInfo(path).absolutePath())
        .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

// A save that would pass the process's file-size limit (as a full disk would): the store reads the file,
// is given a value that makes it larger than the limit, and saves. Exit code 1: the save said it failed.
TESTENV_CHILD(defaults_past_the_size_limit)
{
    Defaults store(args.value(0));
    store.set("long", QString(3000, u'x'));
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{512, 512};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    return store.synchronize() ? 0 : 1;
}

// A full disk never leaves a cut or empty file behind a save: the old bytes stay and the failure is told.
TEST(Defaults, ASaveThatTheDiskRefusesLeavesTheOldFile)
{
    const QString path = otherSettings();
    const QByteArray old = platform::plist::toBinary(QVariantMap{{"E_music_isMuted", true}, {"count", 3}});
    writeBytes(path, old);
    const QStringList before = folderEntries(path);
    const auto result = testenv::runChild("defaults_past_the_size_limit", {path});
    EXPECT_EQ(result.exitCode, 1) << result.err.constData();
    EXPECT_TRUE(result.err.contains(("could not save the settings file " + path + ": ").toUtf8()))
        << result.err.constData();
    EXPECT_EQ(bytesOf(path), old);
    EXPECT_EQ(folderEntries(path), before);  // nothing left behind
}

// An empty file is a damaged one, not empty settings: it is kept aside before anything is written.
TEST(Defaults, AnEmptyFileIsKeptAsideAsDamaged)
{
    const QString path = otherSettings();
    writeBytes(path, {});
    Defaults store(path);
    EXPECT_FALSE(QFileInfo::exists(path));
    const QStringList aside = QDir(QFileInfo(path).absolutePath()).entryList({"Other.plist.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath() + u'/' + aside.first()).size(), 0);
}

// Reads the settings, changes one value and saves: exit code 0 saved, 1 not.
TESTENV_CHILD(defaults_saver)
{
    Defaults store(args.value(0));
    store.set("k", 1);
    return store.synchronize() ? 0 : 1;
}

// Only a regular file is read or written. Anything else at the path (a pipe, a socket, a device, a link to
// nothing) is left as it is, never blocks the start, is never written, and every save says it failed.
TEST(Defaults, WhatIsNotARegularFileIsLeftAloneAndNeverWritten)
{
    const QString path = otherSettings();
    const QString folder = QFileInfo(path).absolutePath();
    const QString missing = testenv::root() + "/elsewhere/missing.plist";
    // The device is one the test makes in a folder of its own (the null device's numbers), never one of
    // the machine's: a faulty save may replace what it finds.
    const QString devices = testenv::root() + "/devices";
    const QString device = devices + "/null";
    enum class Kind { Fifo, Socket, Device, DeviceLink, DanglingLink };
    const struct {
        const char* name;
        Kind kind;
        const char* reason;
    } rows[] = {
        {"a pipe", Kind::Fifo, "it is not a regular file"},
        {"a socket", Kind::Socket, "it is not a regular file"},
        {"a device", Kind::Device, "it is not a regular file"},
        {"a link to a device", Kind::DeviceLink, "it is not a regular file"},
        {"a link to nothing", Kind::DanglingLink, "it is a link to a file that does not exist"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QDir(testenv::root() + "/elsewhere").removeRecursively();
        QDir(devices).removeRecursively();
        QDir().mkpath(devices);
        if (row.kind == Kind::Device || row.kind == Kind::DeviceLink) {
            const QString node = row.kind == Kind::Device ? path : device;
            if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
                std::printf("[  SKIPPED ] %s: this user may not make a device node (%s)\n", row.name,
                            std::strerror(errno));
                continue;
            }
        }
        const QStringList devicesBefore =
            QDir(devices).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        int socketFd = -1;
        switch (row.kind) {
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case Kind::Socket:
            socketFd = testenv::bindSocketAt(path);
            ASSERT_GE(socketFd, 0);
            break;
        case Kind::Device:
            break;
        case Kind::DeviceLink:
            ASSERT_TRUE(QFile::link(device, path));
            break;
        case Kind::DanglingLink:
            ASSERT_TRUE(QFile::link(missing, path));
            break;
        }
        const QStringList before = folderEntries(path);
        const auto result = testenv::runChild("defaults_saver", {path}, 10000);
        if (socketFd >= 0)
            ::close(socketFd);
        EXPECT_FALSE(result.crashed) << "the start hung or crashed";
        EXPECT_EQ(result.exitCode, 1);
        const QByteArray line = "could not save the settings file " + path.toUtf8() + ": " + row.reason;
        EXPECT_GE(result.err.count(line), 1) << result.err.constData();
        EXPECT_EQ(folderEntries(path), before);
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), row.kind == Kind::DeviceLink || row.kind == Kind::DanglingLink);
        if (row.kind == Kind::Device) {
            EXPECT_TRUE(S_ISCHR(st.st_mode));
        }
        if (row.kind == Kind::DeviceLink) {
            ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &st), 0);
            EXPECT_TRUE(S_ISCHR(st.st_mode));
        }
        EXPECT_EQ(QDir(devices).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), devicesBefore);
        EXPECT_FALSE(QFileInfo::exists(missing));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(missing).absolutePath()));
    }
}

// Saves twice to a settings file that it may not open, as a user who is not root: exit code 1 when both
// saves failed, 0 when one was made; 3 when this process keeps root's right to open any file, 4 when it
// can open the file all the same.
TESTENV_CHILD(defaults_saver_without_override)
{
    if (!testenv::dropFileOverride())
        return 3;
    const QByteArray path = QFile::encodeName(args.value(0));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 4;
    }
    Defaults store(args.value(0));
    store.set("k", 1);
    const bool first = store.synchronize();
    store.set("k", 2);
    const bool second = store.synchronize();
    return first || second ? 0 : 1;
}

// A settings file that is there but cannot be read (another user's, one of mode 0000, one its user may
// write but not read) is never replaced, by the first save or any later one, and every save says why. The
// test runs as root too: the child gives up root's right to open any file.
TEST(Defaults, AFileThatCannotBeReadIsNeverReplaced)
{
    const QString path = otherSettings();
    const struct {
        const char* name;
        QFile::Permissions permissions;
    } rows[] = {
        {"no permissions", QFile::Permissions()},
        {"write only", QFile::WriteOwner},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
        const QByteArray old = platform::plist::toBinary(QVariantMap{{"count", 3}});
        writeBytes(path, old);
        ASSERT_TRUE(QFile::setPermissions(path, row.permissions));
        const QStringList before = folderEntries(path);
        const auto result = testenv::runChild("defaults_saver_without_override", {path});
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_NE(result.exitCode, 3) << "the child could not give up root's right to open any file";
        ASSERT_NE(result.exitCode, 4) << "the child could open an unreadable file";
        EXPECT_EQ(result.exitCode, 1) << result.err.constData();
        const QByteArray line = "could not save the settings file " + path.toUtf8() + ": it cannot be read (";
        EXPECT_GE(result.err.count(line), 2) << result.err.constData();
        EXPECT_EQ(bytesOf(path), old);
        EXPECT_EQ(folderEntries(path), before);
    }
}

namespace {

const QString kOddValues = QStringLiteral("the progress is odd");

QVariantMap repairedValues()
{
    return {{"levels", QByteArray("repaired")}, {"gone", QVariant()}};
}

QByteArray settingsWithOddValues()
{
    return platform::plist::toBinary(QVariantMap{{"levels", QByteArray("odd")}, {"gone", 1}, {"keep", "me"}});
}

}  // namespace

// Repairs the settings file given, as a user who is not root, and saves another key: exit code 1 when that
// save failed, 0 when it was made, 3 when this process keeps root's right to change any file.
TESTENV_CHILD(defaults_repairer_without_override)
{
    if (!testenv::dropFileOverride())
        return 3;
    Defaults store(args.value(0));
    store.keepAsideAndRepair(repairedValues(), kOddValues);
    store.set("k", 1);
    return store.synchronize() ? 0 : 1;
}

// A file whose values a caller had to replace is kept aside once, byte for byte (a file of the folder as it
// is, a link's target as a copy beside the link), and the file (through a link, its target) takes the
// repaired values at once, with everything else it held; the store holds them too. A store that refuses
// writes, or a folder that takes no copy, leaves everything as it is and writes nothing.
TEST(Defaults, AFileKeptAsideForValuesTakesTheRepairedOnesAtOnce)
{
    const QString path = otherSettings();
    const QString folder = QFileInfo(path).absolutePath();
    const QString target = testenv::root() + "/elsewhere/real.plist";
    const QString targetFolder = QFileInfo(target).absolutePath();
    const QByteArray old = settingsWithOddValues();
    enum class Kind { File, Link, Refused, LinkFromAFolderThatTakesNoCopy };
    const struct {
        const char* name;
        Kind kind;
    } rows[] = {
        {"a file", Kind::File},
        {"a link to a file", Kind::Link},
        {"a store that refuses writes", Kind::Refused},
        // The link's target could be written, but its copy cannot be made beside the link.
        {"a link in a folder that takes no copy", Kind::LinkFromAFolderThatTakesNoCopy},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(folder).removeRecursively();
        QDir(targetFolder).removeRecursively();
        const bool link = row.kind == Kind::Link || row.kind == Kind::LinkFromAFolderThatTakesNoCopy;
        const QString file = link ? target : path;
        writeBytes(file, old);
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        if (link) {
            QDir().mkpath(folder);
            ASSERT_TRUE(QFile::link(target, path));
        }
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
        const QStringList entriesBefore = folderEntries(path);
        const QStringList targetEntriesBefore = folderEntries(target);

        if (row.kind == Kind::Refused) {
            testsupport::ConsoleCapture console;
            Defaults store(path, QStringLiteral("another copy holds its lock"));
            store.keepAsideAndRepair(repairedValues(), kOddValues);
            EXPECT_EQ(store.object("levels"), QVariant(QByteArray("odd")));
            store.set("k", 2);
            EXPECT_FALSE(store.synchronize());
            EXPECT_EQ(console.count("Defaults: the settings file " + path +
                                    " holds values this version had to replace (" + kOddValues +
                                    "); it is left as it is: another copy holds its lock"),
                      1)
                << console.lines().join(u'\n').toStdString();
            EXPECT_EQ(bytesOf(path), old);
            EXPECT_EQ(folderEntries(path), entriesBefore);
            continue;
        }
        if (row.kind == Kind::LinkFromAFolderThatTakesNoCopy) {
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            const auto result = testenv::runChild("defaults_repairer_without_override", {path});
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            ASSERT_NE(result.exitCode, 3) << "the child could not give up root's right to change any file";
            EXPECT_EQ(result.exitCode, 1) << result.err.constData();
            // Both saves, the repair's and the next one, say why they left the file as it is.
            const QByteArray line = "Defaults: could not save the settings file " + path.toUtf8() +
                                    ": it holds values this version had to replace (" + kOddValues.toUtf8() +
                                    ") and could not be kept as " + path.toUtf8() + ".damaged-";
            EXPECT_GE(result.err.count(line), 2) << result.err.constData();
            EXPECT_EQ(bytesOf(target), old);
            EXPECT_EQ(folderEntries(path), entriesBefore);
            EXPECT_EQ(folderEntries(target), targetEntriesBefore);
            continue;
        }

        testsupport::ConsoleCapture console;
        Defaults store(path);
        store.keepAsideAndRepair(repairedValues(), kOddValues);
        // At once, before any save: the file and the store hold the repaired values, the rest kept.
        const auto onDisk = platform::plist::parse(bytesOf(path));
        ASSERT_TRUE(onDisk.has_value());
        const QVariantMap expected{{"levels", QByteArray("repaired")}, {"keep", "me"}};
        EXPECT_EQ(onDisk->toMap(), expected);
        EXPECT_EQ(store.dictionaryRepresentation(), expected);

        const QStringList aside = QDir(folder).entryList({"Other.plist.damaged-*"}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1);
        const QString asidePath = folder + u'/' + aside.first();
        EXPECT_EQ(bytesOf(asidePath), old);
        struct stat kept {};
        ASSERT_EQ(::lstat(QFile::encodeName(asidePath).constData(), &kept), 0);
        EXPECT_TRUE(S_ISREG(kept.st_mode));
        EXPECT_EQ(kept.st_mode & 07777, before.st_mode & 07777);
        if (row.kind == Kind::File) {
            EXPECT_EQ(kept.st_ino, before.st_ino);  // the old file itself, times and all
        } else {
            EXPECT_TRUE(QFileInfo(path).isSymLink());
            EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);
            EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                      QStringList{"real.plist"});
        }
        EXPECT_EQ(folderEntries(path), QStringList({QFileInfo(path).fileName(), aside.first()}));
        EXPECT_EQ(console.count("Defaults: the settings file " + path + " holds values this version had to replace (" +
                                kOddValues + "); it was kept as " + asidePath),
                  1)
            << console.lines().join(u'\n').toStdString();

        // Later saves carry the repaired values, and a new store finds a sound file.
        store.set("k", 2);
        EXPECT_TRUE(store.synchronize());
        Defaults again(path);
        EXPECT_EQ(again.object("levels"), QVariant(QByteArray("repaired")));
        EXPECT_EQ(QDir(folder).entryList({"Other.plist.damaged-*"}, QDir::AllEntries | QDir::System), aside);
    }
}
