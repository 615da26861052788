#include "shell/SingleInstance.h"

#include <gtest/gtest.h>

#include "ConsoleCapture.h"
#include "TestEnv.h"

#include <platform/Defaults.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace wm;

namespace {

QString settingsFile(const QString& name = "Wordmere")
{
    return testenv::root() + "/xdg_config_home/" + name + "/" + name + ".plist";
}

QString runtimeFolder()
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR");
}

// A folder of the test's own, made with the given permissions.
QString folder(const QString& name, QFile::Permissions permissions)
{
    const QString path = testenv::root() + u'/' + name;
    QDir().mkpath(path);
    QFile::setPermissions(path, permissions);
    return path;
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Claims for a settings file and says what happened through the exit code: 0 claimed, 1 stepped aside.
// With "die", a claimed instance is then killed outright, leaving its socket and lock file behind. A
// third argument is the runtime folder to use ("-": none).
TESTENV_CHILD(claim)
{
    if (args.value(2) == "-")
        qunsetenv("XDG_RUNTIME_DIR");
    else if (args.size() > 2)
        qputenv("XDG_RUNTIME_DIR", args.at(2).toUtf8());
    SingleInstance instance(args.value(0));
    const bool claimed = instance.claim();
    if (claimed && args.value(1) == "die")
        std::raise(SIGKILL);
    return claimed ? 0 : 1;
}

TEST(SingleInstance, KeyedByUserAndTheSettingsFilesRealPath)
{
    const QString path = SingleInstance::serverPath(settingsFile());
    EXPECT_EQ(QFileInfo(path).absolutePath(), runtimeFolder());
    EXPECT_EQ(SingleInstance::serverPath(settingsFile()), path);
    EXPECT_NE(SingleInstance::serverPath(settingsFile("Other")), path);
    EXPECT_EQ(platform::Defaults::standardFilePath(), settingsFile());
    EXPECT_EQ(SingleInstance::lockPath(settingsFile()), settingsFile() + ".lock");

    // Another way to the same file is the same program.
    const QString link = testenv::root() + "/config-link";
    ASSERT_TRUE(QFile::link(testenv::root() + "/xdg_config_home", link));
    const QString throughLink = link + "/Wordmere/./Wordmere.plist";
    EXPECT_EQ(SingleInstance::realSettingsPath(throughLink), settingsFile());
    EXPECT_EQ(SingleInstance::serverPath(throughLink), path);
    EXPECT_EQ(SingleInstance::lockPath(throughLink), settingsFile() + ".lock");
    QFile::remove(link);
}

TEST(SingleInstance, ASecondStartHandsOverAndTheFirstReopensOnce)
{
    SingleInstance first(settingsFile());
    ASSERT_TRUE(first.claim());
    const QFileInfo socket(SingleInstance::serverPath(settingsFile()));
    EXPECT_TRUE(socket.exists());
    EXPECT_EQ(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
    const auto second = testenv::runChild("claim", {settingsFile()});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_FALSE(second.err.contains("does not answer")) << second.err.constData();
    ASSERT_TRUE(reopened.wait(5000));
    QTest::qWait(0);
    EXPECT_EQ(reopened.count(), 1);

    // Another settings file is another program.
    EXPECT_EQ(testenv::runChild("claim", {settingsFile("Other")}).exitCode, 0);
}

TEST(SingleInstance, OnlyTheOneRequestCountsAndOtherBytesAreIgnored)
{
    SingleInstance first(settingsFile());
    ASSERT_TRUE(first.claim());
    QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
    const struct {
        const char* name;
        QByteArray bytes;
        int reopens;
    } rows[] = {
        {"garbage", QByteArray(4096, 'x'), 0},
        {"a near miss", "reopen?", 0},
        {"the request", "reopen\n", 1},
        {"the request twice on one connection", "reopen\nreopen\n", 1},
        {"nothing", "", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        reopened.clear();
        QLocalSocket socket;
        socket.connectToServer(SingleInstance::serverPath(settingsFile()));
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(row.bytes);
        socket.flush();
        // The server drops the connection once it has what it reads, or after a short while.
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, 5000);
        QTest::qWait(0);
        EXPECT_EQ(reopened.count(), row.reopens);
    }
}

TEST(SingleInstance, ASocketAndALockLeftByAKilledProgramDoNotBlockTheNextStart)
{
    const auto killed = testenv::runChild("claim", {settingsFile(), "die"});
    EXPECT_TRUE(killed.crashed || killed.exitCode != 0);
    EXPECT_TRUE(QFileInfo::exists(SingleInstance::serverPath(settingsFile())));
    EXPECT_TRUE(QFileInfo::exists(SingleInstance::lockPath(settingsFile())));
    SingleInstance next(settingsFile());
    EXPECT_TRUE(next.claim());
    EXPECT_EQ(testenv::runChild("claim", {settingsFile()}).exitCode, 1);
}

// Whatever happens to the socket, one copy writes a settings file: a start that cannot reach the writer,
// because it looks in another runtime folder or because the writer could not listen, prints one line
// naming the file and steps aside.
TEST(SingleInstance, OneWriterPerSettingsFileWhateverHappensToTheSocket)
{
    const QString otherRuntime = folder("runtime-other", kOwnerOnly);
    const QString real = SingleInstance::realSettingsPath(settingsFile());
    const QByteArray line = "another copy of the program is using the settings file " + real.toUtf8() +
                            " and does not answer; this copy ends without writing it";
    {
        SingleInstance first(settingsFile());
        ASSERT_TRUE(first.claim());
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
        const auto second = testenv::runChild("claim", {settingsFile(), "", otherRuntime});
        EXPECT_EQ(second.exitCode, 1);
        EXPECT_EQ(second.err.count(line), 1) << second.err.constData();
        QTest::qWait(100);
        EXPECT_EQ(reopened.count(), 0);
        // A copy with other settings in that runtime folder runs.
        EXPECT_EQ(testenv::runChild("claim", {settingsFile("Other"), "", otherRuntime}).exitCode, 0);
    }
    {
        // A folder in the socket's place: the writer cannot listen, but it still holds the file.
        const QString server = SingleInstance::serverPath(settingsFile());
        ASSERT_TRUE(QDir().mkpath(server + "/in-the-way"));
        testsupport::ConsoleCapture console;
        SingleInstance first(settingsFile());
        ASSERT_TRUE(first.claim());
        EXPECT_EQ(console.lines().filter("later starts cannot ask this copy for its window").size(), 1);
        const auto second = testenv::runChild("claim", {settingsFile()});
        EXPECT_EQ(second.exitCode, 1);
        EXPECT_EQ(second.err.count(line), 1) << second.err.constData();
        QDir(server).removeRecursively();
    }
}

// The socket never goes to a shared folder: without a runtime folder of the user's alone, it lives in a
// folder of the user's own beside the settings.
TEST(SingleInstance, NoSharedFolderForTheSocket)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QString shared = folder("shared", QFile::Permissions(0x7777));
    const QString foreign = folder("foreign", kOwnerOnly);
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    const QString linked = testenv::root() + "/runtime-link";
    ASSERT_TRUE(QFile::link(runtimeFolder(), linked));
    const struct {
        const char* name;
        QByteArray runtime;
    } rows[] = {
        {"unset", QByteArray()},
        {"a folder everyone may write", shared.toUtf8()},
        {"a folder the user may not write", "/proc"},
        {"a folder of another user", foreign.toUtf8()},
        {"a link", linked.toUtf8()},
        {"relative", "runtime"},
    };
    const QString own = SingleInstance::realSettingsPath(settingsFile()) + ".run";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", row.runtime);
        SingleInstance first(settingsFile());
        ASSERT_TRUE(first.claim());
        const QString server = SingleInstance::serverPath(settingsFile());
        EXPECT_EQ(QFileInfo(server).absolutePath(), own);
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
        EXPECT_EQ(testenv::runChild("claim", {settingsFile(), "", row.runtime.isEmpty() ? "-" : row.runtime}).exitCode,
                  1);
        EXPECT_TRUE(reopened.wait(5000));
    }
    qputenv("XDG_RUNTIME_DIR", saved);
    QFile::remove(linked);
}

// A program on the socket's name: it holds the lock, binds the name and listens. It prints "ready", then
// what reached it within a few seconds.
TESTENV_CHILD(foreign_listener)
{
    const QByteArray lock = QFile::encodeName(args.value(0));
    const QByteArray path = QFile::encodeName(args.value(1));
    const int lockFd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0 || ::flock(lockFd, LOCK_EX | LOCK_NB) != 0)
        return 2;
    ::unlink(path.constData());
    const int fd = testenv::bindSocketAt(args.value(1));
    if (fd < 0 || ::listen(fd, 4) != 0)
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    QByteArray received;
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, 4000) > 0) {
        const int peer = ::accept(fd, nullptr, nullptr);
        pollfd reading{peer, POLLIN, 0};
        char buffer[64];
        while (::poll(&reading, 1, 1000) > 0) {
            const ssize_t n = ::read(peer, buffer, sizeof buffer);
            if (n <= 0)
                break;
            received.append(buffer, n);
        }
    }
    std::printf("received [%s]\n", received.constData());
    return 0;
}

TEST(SingleInstance, NothingIsHandedToAProgramOfAnotherUser)
{
    // The listener runs as this test's user; the copy under test trusts another one only, so the
    // listener is, to it, a program of another user.
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {"--testenv-child", "foreign_listener", SingleInstance::lockPath(settingsFile()),
                 SingleInstance::serverPath(settingsFile())});
    ASSERT_TRUE(child.waitForReadyRead(10000 * testenv::waitScale()));
    ASSERT_EQ(child.readLine(), "ready\n");
    SingleInstance second(settingsFile());
    second.setTrustedUser(::geteuid() + 1);
    EXPECT_FALSE(second.claim());
    ASSERT_TRUE(child.waitForFinished(10000 * testenv::waitScale()));
    EXPECT_EQ(child.readAllStandardOutput().trimmed(), "received []");
}

}  // namespace
