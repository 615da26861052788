#include "shell/SingleInstance.h"

#include <gtest/gtest.h>

#include "ConsoleCapture.h"
#include "TestEnv.h"

#include <platform/Defaults.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 5000));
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
                            " and does not answer (it holds the lock file " + real.toUtf8() +
                            ".lock); this copy ends without writing it";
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
// what reached it on its first connection within a few seconds, and holds the lock until its input ends.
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
    std::fflush(stdout);
    char rest[64];
    while (::read(STDIN_FILENO, rest, sizeof rest) > 0) {
    }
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
    child.closeWriteChannel();
    ASSERT_TRUE(child.waitForFinished(10000 * testenv::waitScale()));
    EXPECT_EQ(child.readAllStandardOutput().trimmed(), "received []");
}

}  // namespace

namespace {

QStringList entriesOf(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

struct stat statOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Claims as the program does (a copy that runs without the lock has its store refuse writes) and saves
// one value in the standard store: exit code 0 claimed and saved, 1 stepped aside, 2 claimed and the
// save failed; 3 when asked to give up root's right to open any file ("without-override") and it could
// not.
TESTENV_CHILD(claim_and_save)
{
    if (args.value(0) == "without-override" && !testenv::dropFileOverride())
        return 3;
    SingleInstance instance(platform::Defaults::standardFilePath());
    if (!instance.claim())
        return 1;
    platform::Defaults::standard().set("k", 1);
    return platform::Defaults::standard().synchronize() ? 0 : 2;
}

// Holds the settings file as a running program does, with another runtime folder than the test's, so that
// no start of the test can reach it: prints "ready", then waits to be killed.
TESTENV_CHILD(hold)
{
    qputenv("XDG_RUNTIME_DIR", args.value(0).toUtf8());
    SingleInstance instance(platform::Defaults::standardFilePath());
    if (!instance.claim())
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

}  // namespace

// Something at the lock's path that is no lock file (a socket, a folder, a pipe, a link): no lock can be
// taken there and nothing holds one, so the start runs, saves nothing and says why, naming the lock file.
// What is there stays, and nothing is made where a link points.
TEST(SingleInstance, WhatIsNoLockFileLetsTheStartRunWithoutSaving)
{
    const QString settings = settingsFile();
    const QString lock = settings + ".lock";
    const QString elsewhere = testenv::root() + "/elsewhere";
    enum class Kind { Socket, Folder, Pipe, DanglingLink, LinkToAFile };
    const struct {
        const char* name;
        Kind kind;
        const char* what;
    } rows[] = {
        {"a socket", Kind::Socket, "is not a regular file"},  {"a folder", Kind::Folder, "is a folder"},
        {"a pipe", Kind::Pipe, "is not a regular file"},      {"a link to nothing", Kind::DanglingLink, "is a link"},
        {"a link to a file", Kind::LinkToAFile, "is a link"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(QFileInfo(settings).absolutePath()).removeRecursively();
        QDir(elsewhere).removeRecursively();
        QDir().mkpath(QFileInfo(settings).absolutePath());
        QDir().mkpath(elsewhere);
        int socketFd = -1;
        switch (row.kind) {
        case Kind::Socket:
            socketFd = testenv::bindSocketAt(lock);
            ASSERT_GE(socketFd, 0);
            break;
        case Kind::Folder:
            ASSERT_TRUE(QDir().mkpath(lock));
            break;
        case Kind::Pipe:
            ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
            break;
        case Kind::DanglingLink:
            ASSERT_TRUE(QFile::link(elsewhere + "/made-by-the-lock", lock));
            break;
        case Kind::LinkToAFile: {
            QFile target(elsewhere + "/a-file");
            ASSERT_TRUE(target.open(QIODevice::WriteOnly));
            ASSERT_TRUE(QFile::link(target.fileName(), lock));
            break;
        }
        }
        const mode_t kind = statOf(lock).st_mode & S_IFMT;
        const QStringList elsewhereBefore = entriesOf(elsewhere);
        const auto start = testenv::runChild("claim_and_save");
        if (socketFd >= 0)
            ::close(socketFd);
        EXPECT_EQ(start.exitCode, 2) << start.err.constData();
        const QByteArray line = "the lock file " + lock.toUtf8() + " " + row.what +
                                "; this copy runs without saving the settings file " + settings.toUtf8();
        EXPECT_EQ(start.err.count(line), 1) << start.err.constData();
        EXPECT_GE(start.err.count("could not save the settings file " + settings.toUtf8() + ": its lock file " +
                                  lock.toUtf8() + " " + row.what),
                  1)
            << start.err.constData();
        EXPECT_FALSE(QFileInfo::exists(settings));
        EXPECT_EQ(statOf(lock).st_mode & S_IFMT, kind);
        EXPECT_EQ(entriesOf(elsewhere), elsewhereBefore);
        EXPECT_EQ(bytesOf(elsewhere + "/a-file"), row.kind == Kind::LinkToAFile ? QByteArray() : "(none)");
    }
}

// A settings file that is a link to something that is not a regular file (a pipe, a folder, nothing): the
// lock and the socket's folder go beside the settings file's own name, never beside what the link points
// to.
TEST(SingleInstance, TheLockStaysInTheSettingsFolder)
{
    const QString settings = settingsFile();
    const QString elsewhere = testenv::root() + "/elsewhere";
    const QString missing = elsewhere + "/missing/settings.plist";
    enum class Kind { Pipe, Folder, Nothing };
    const struct {
        const char* name;
        Kind kind;
    } rows[] = {
        {"a link to a pipe", Kind::Pipe},
        {"a link to a folder", Kind::Folder},
        {"a link to nothing", Kind::Nothing},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(QFileInfo(settings).absolutePath()).removeRecursively();
        QDir(elsewhere).removeRecursively();
        QDir().mkpath(QFileInfo(settings).absolutePath());
        QDir().mkpath(elsewhere);
        switch (row.kind) {
        case Kind::Pipe:
            ASSERT_EQ(::mkfifo(QFile::encodeName(elsewhere + "/pipe").constData(), 0600), 0);
            ASSERT_TRUE(QFile::link(elsewhere + "/pipe", settings));
            break;
        case Kind::Folder:
            ASSERT_TRUE(QDir().mkpath(elsewhere + "/folder"));
            ASSERT_TRUE(QFile::link(elsewhere + "/folder", settings));
            break;
        case Kind::Nothing:
            ASSERT_TRUE(QFile::link(missing, settings));
            break;
        }
        const QStringList before = entriesOf(elsewhere);
        EXPECT_EQ(SingleInstance::lockPath(settings), settings + ".lock");
        qunsetenv("XDG_RUNTIME_DIR");  // the socket's folder goes beside the settings too
        const auto start = testenv::runChild("claim", {settings, "", "-"});
        qputenv("XDG_RUNTIME_DIR", runtimeFolder().toUtf8());
        EXPECT_EQ(start.exitCode, 0) << start.err.constData();
        EXPECT_TRUE(S_ISREG(statOf(settings + ".lock").st_mode));
        EXPECT_TRUE(S_ISDIR(statOf(settings + ".run").st_mode));
        EXPECT_EQ(entriesOf(elsewhere), before);
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(missing).absolutePath()));
        EXPECT_TRUE(QFileInfo(settings).isSymLink());
    }
}

// A lock file this user may not open (root's, of mode 0600, left by a start with sudo): when nothing holds
// it and its folder is the user's to write, it is moved aside, named on the console, and a new one is
// taken; when a program holds it, the start steps aside, naming it; when it can be neither opened nor
// moved, the start runs and saves nothing. The test runs as root too: the starts give up root's right to
// open any file.
TEST(SingleInstance, ALockFileTheUserMayNotOpen)
{
    const QString settings = settingsFile();
    const QString lock = settings + ".lock";
    const QString folderPath = QFileInfo(settings).absolutePath();
    const QByteArray oldSettings = "old settings";
    enum class Kind { Free, Held, InAFolderThatKeepsIt };
    const struct {
        const char* name;
        Kind kind;
        int exitCode;
    } rows[] = {
        {"nothing holds it", Kind::Free, 0},
        {"a program holds it", Kind::Held, 1},
        {"it cannot be moved", Kind::InAFolderThatKeepsIt, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::setPermissions(folderPath, kOwnerOnly);
        QDir(folderPath).removeRecursively();
        QDir().mkpath(folderPath);
        {
            QFile file(settings);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(oldSettings);
        }
        const int held = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(held, 0);
        if (row.kind == Kind::Held)
            ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        else
            ::close(held);
        if (row.kind == Kind::InAFolderThatKeepsIt) {
            // Another user's lock in a folder everyone may write but where each may move only their own.
            if (::chown(QFile::encodeName(lock).constData(), 65534, 65534) != 0 ||
                ::chown(QFile::encodeName(folderPath).constData(), 65534, 65534) != 0) {
                std::printf("[  SKIPPED ] %s: this user may not give a file to another user\n", row.name);
                continue;
            }
            ASSERT_EQ(::chmod(QFile::encodeName(folderPath).constData(), 01777), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), row.kind == Kind::InAFolderThatKeepsIt ? 0600 : 0), 0);
        const ino_t lockInode = statOf(lock).st_ino;

        const auto start = testenv::runChild("claim_and_save", {"without-override"});
        if (row.kind == Kind::Held)
            ::close(held);
        ASSERT_NE(start.exitCode, 3) << "the start could not give up root's right to open any file";
        EXPECT_EQ(start.exitCode, row.exitCode) << start.err.constData();
        const QStringList aside = QDir(folderPath).entryList({"Wordmere.plist.lock.foreign-*"});
        switch (row.kind) {
        case Kind::Free: {
            EXPECT_EQ(aside.size(), 1);
            const QString asidePath = folderPath + u'/' + aside.value(0);
            EXPECT_EQ(statOf(asidePath).st_ino, lockInode);
            EXPECT_NE(statOf(lock).st_ino, lockInode);
            EXPECT_EQ(start.err.count("the lock file " + lock.toUtf8() +
                                      " could not be opened (Permission denied); "
                                      "it was moved to " +
                                      asidePath.toUtf8()),
                      1)
                << start.err.constData();
            EXPECT_NE(bytesOf(settings), oldSettings);
            break;
        }
        case Kind::Held:
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_EQ(statOf(lock).st_ino, lockInode);
            EXPECT_EQ(start.err.count("another copy of the program is using the settings file " + settings.toUtf8() +
                                      " and does not answer (it holds the lock file " + lock.toUtf8() + ")"),
                      1)
                << start.err.constData();
            EXPECT_EQ(bytesOf(settings), oldSettings);
            break;
        case Kind::InAFolderThatKeepsIt:
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_EQ(statOf(lock).st_ino, lockInode);
            EXPECT_EQ(start.err.count("the lock file " + lock.toUtf8() +
                                      " cannot be opened (Permission denied) nor "
                                      "moved aside (Operation not permitted); this "
                                      "copy runs without saving the settings file " +
                                      settings.toUtf8()),
                      1)
                << start.err.constData();
            EXPECT_EQ(bytesOf(settings), oldSettings);
            break;
        }
    }
    QFile::setPermissions(folderPath, kOwnerOnly);
}

// A start that waits for a running copy which ends meanwhile takes the lock as soon as it is free, within
// the wait; here the running copy cannot be reached (another runtime folder) and is killed once the start
// has found the lock held.
TEST(SingleInstance, AStartWaitingOnACopyThatEndsTakesTheLock)
{
    const QString otherRuntime = folder("runtime-other", kOwnerOnly);
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), {"--testenv-child", "hold", otherRuntime});
    ASSERT_TRUE(holder.waitForReadyRead(20000));
    ASSERT_EQ(holder.readLine(), "ready\n");

    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(
        ::inotify_add_watch(watch, QFile::encodeName(SingleInstance::lockPath(settingsFile())).constData(), IN_OPEN),
        0);
    QProcess start;
    start.start(QCoreApplication::applicationFilePath(), {"--testenv-child", "claim", settingsFile()});
    // The start has tried the lock once it has opened it.
    pollfd opened{watch, POLLIN, 0};
    ASSERT_EQ(::poll(&opened, 1, 20000), 1) << "the start never opened the lock";
    ::close(watch);
    ::kill(pid_t(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished(10000));
    ASSERT_TRUE(start.waitForFinished(20000));
    const QByteArray err = start.readAllStandardError();
    EXPECT_EQ(start.exitCode(), 0) << err.constData();
    EXPECT_FALSE(err.contains("does not answer")) << err.constData();
}

namespace {

// A start as the program makes one, timed by the test: gives up root's right to open any file, says
// "ready", waits for the test to open the gate and then for the microseconds it was given, then claims. It prints
// "taken", "refused" (runs without the lock) or "stepped aside"; one that runs waits for its input to close before it
// ends, so that it holds the lock until the test has looked.
TESTENV_CHILD(claim_on_go)
{
    if (!testenv::dropFileOverride())
        return 3;
    // The gate is a file the test holds locked: all the starts go once it lets go. A start says "ready" once
    // it has found the gate shut, right before it waits there.
    const int gate = ::open(QFile::encodeName(args.value(0)).constData(), O_RDONLY | O_CLOEXEC);
    if (gate < 0 || ::flock(gate, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK)
        return 4;
    std::printf("ready\n");
    std::fflush(stdout);
    if (::flock(gate, LOCK_SH) != 0)
        return 4;
    ::usleep(useconds_t(args.value(1).toUInt()));
    SingleInstance instance(platform::Defaults::standardFilePath());
    if (!instance.claim()) {
        std::printf("stepped aside\n");
        return 1;
    }
    std::printf("%s\n", instance.writeRefusal().isEmpty() ? "taken" : "refused");
    std::fflush(stdout);
    char line[16] = {};
    while (std::fgets(line, sizeof line, stdin)) {
    }
    return 0;
}

}  // namespace

// Starts that race on a lock file the user may not open (root's, left by a start with sudo): however they
// interleave, exactly one takes the lock and the others hand over to it; the foreign file is the only one
// moved aside, the lock that was taken is never moved, and no start runs without saving.
TEST(SingleInstance, StartsThatRaceOnAForeignLockLeaveOneWriter)
{
    const QString settings = platform::Defaults::standardFilePath();
    const QString lock = settings + ".lock";
    const QString folderPath = QFileInfo(settings).absolutePath();
    constexpr int kRounds = 12;
    constexpr int kStarts = 6;
    // The starts are spread over 0.3 ms, in another order each round.
    std::mt19937 random(20261218);
    const QString gatePath = testenv::root() + "/gate";
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        QDir(folderPath).removeRecursively();
        QDir().mkpath(folderPath);
        const int foreign = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0);
        ASSERT_GE(foreign, 0);
        ::close(foreign);
        const ino_t foreignInode = statOf(lock).st_ino;

        const int gate = ::open(QFile::encodeName(gatePath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(gate, 0);
        ASSERT_EQ(::flock(gate, LOCK_EX), 0);
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < kStarts; ++i) {
            auto start = std::make_unique<QProcess>();
            const QString delayUs = QString::number(std::uniform_int_distribution<int>(0, 300)(random));
            start->start(QCoreApplication::applicationFilePath(),
                         {"--testenv-child", "claim_on_go", gatePath, delayUs});
            starts.push_back(std::move(start));
        }
        for (auto& start : starts) {
            ASSERT_TRUE(start->waitForReadyRead(20000 * testenv::waitScale()));
            ASSERT_EQ(start->readLine(), "ready\n") << start->readAllStandardError().constData();
        }
        // Every start waits at the gate: they all go at once.
        ::close(gate);
        // The losers end by themselves; the one that runs says so and waits.
        int taken = 0;
        QByteArray told;
        QProcess* holder = nullptr;
        for (auto& start : starts) {
            QByteArray said;
            const QDeadlineTimer deadline(20000 * testenv::waitScale());
            while (!said.contains('\n') && start->state() != QProcess::NotRunning && !deadline.hasExpired()) {
                start->waitForReadyRead(100);
                said += start->readAll();
            }
            said += start->readAll();
            told += said;
            if (said.startsWith("taken")) {
                ++taken;
                holder = start.get();
            }
        }
        EXPECT_EQ(taken, 1) << told.constData();
        EXPECT_FALSE(told.contains("refused")) << told.constData();

        // The foreign file alone was moved aside, and the lock's path names the lock that is held.
        const QStringList aside = QDir(folderPath).entryList({"Wordmere.plist.lock.foreign-*"});
        ASSERT_EQ(aside.size(), 1) << aside.join(' ').toUtf8().constData();
        EXPECT_EQ(statOf(folderPath + u'/' + aside.first()).st_ino, foreignInode);
        const int probe = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(probe, 0);
        EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0) << "nothing holds the lock at " << lock.toUtf8().constData();
        ::close(probe);

        for (auto& start : starts)
            start->closeWriteChannel();
        for (auto& start : starts) {
            ASSERT_TRUE(start->waitForFinished(20000 * testenv::waitScale()));
            const QByteArray err = start->readAllStandardError();
            EXPECT_EQ(start->exitCode(), start.get() == holder ? 0 : 1) << err.constData();
            EXPECT_FALSE(err.contains("does not answer")) << err.constData();
        }
    }
}

// A start in a process namespace of its own cannot see every holder of a lock: a program outside it that
// holds the lock file the user may not open is not in its /proc/locks. Such a start never moves that
// file; it runs without saving and says so once.
TEST(SingleInstance, AStartThatCannotSeeEveryHolderNeverMovesAForeignLock)
{
    const QString settings = platform::Defaults::standardFilePath();
    const QString lock = settings + ".lock";
    const QString folderPath = QFileInfo(settings).absolutePath();
    const QByteArray oldSettings = "old settings";
    const struct {
        const char* name;
        QStringList unshare;
        bool held;
    } rows[] = {
        {"with the machine's /proc, nothing holding it", {"--pid", "--fork"}, false},
        {"with a /proc of its own, a program outside holding it", {"--pid", "--fork", "--mount", "--mount-proc"}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(folderPath).removeRecursively();
        QDir().mkpath(folderPath);
        {
            QFile file(settings);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(oldSettings);
        }
        const int held = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0);
        ASSERT_GE(held, 0);
        if (row.held) {
            ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        const ino_t lockInode = statOf(lock).st_ino;

        QProcess start;
        start.start("unshare", row.unshare + QStringList{QCoreApplication::applicationFilePath(), "--testenv-child",
                                                         "claim_and_save", "without-override"});
        ASSERT_TRUE(start.waitForFinished(30000 * testenv::waitScale()));
        ::close(held);
        const QByteArray err = start.readAllStandardError();
        if (start.exitCode() == 1 && err.contains("unshare failed")) {
            std::printf("[  SKIPPED ] %s: no process namespace can be made here\n", row.name);
            continue;
        }
        ASSERT_NE(start.exitCode(), 3) << "the start could not give up root's right to open any file";
        EXPECT_EQ(start.exitCode(), 2) << err.constData();
        EXPECT_EQ(err.count("the lock file " + lock.toUtf8() +
                            " cannot be opened (Permission denied) and may be held by a program this copy cannot "
                            "see (it runs in a process namespace of its own); this copy runs without saving the "
                            "settings file " +
                            settings.toUtf8()),
                  1)
            << err.constData();
        EXPECT_TRUE(QDir(folderPath).entryList({"Wordmere.plist.lock.foreign-*"}).isEmpty());
        EXPECT_EQ(statOf(lock).st_ino, lockInode);
        EXPECT_EQ(bytesOf(settings), oldSettings);
    }
}
