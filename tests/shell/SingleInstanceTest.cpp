#include "shell/SingleInstance.h"

#include <gtest/gtest.h>

#include "TestEnv.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

using namespace wm;

namespace {

QString settingsFile(const QString& name = "Wordmere")
{
    return testenv::root() + "/xdg_config_home/" + name + "/" + name + ".plist";
}

// Claims for a settings file and says what happened through the exit code: 0 claimed, 1 handed over.
// With "die", a claimed instance is then killed outright, leaving its socket behind.
TESTENV_CHILD(claim)
{
    SingleInstance instance(args.value(0));
    const bool claimed = instance.claim();
    if (claimed && args.value(1) == "die")
        std::raise(SIGKILL);
    return claimed ? 0 : 1;
}

TEST(SingleInstance, KeyedByUserAndSettingsFileInTheRuntimeFolder)
{
    const QString path = SingleInstance::serverPath(settingsFile());
    EXPECT_EQ(QFileInfo(path).absolutePath(), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    EXPECT_EQ(SingleInstance::serverPath(settingsFile()), path);
    EXPECT_NE(SingleInstance::serverPath(settingsFile("Other")), path);
    EXPECT_EQ(SingleInstance::standardSettingsFilePath(),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Wordmere/Wordmere.plist");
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

TEST(SingleInstance, ASocketLeftByAKilledProgramDoesNotBlockTheNextStart)
{
    const auto killed = testenv::runChild("claim", {settingsFile(), "die"});
    EXPECT_TRUE(killed.crashed || killed.exitCode != 0);
    EXPECT_TRUE(QFileInfo::exists(SingleInstance::serverPath(settingsFile())));
    SingleInstance next(settingsFile());
    EXPECT_TRUE(next.claim());
    EXPECT_EQ(testenv::runChild("claim", {settingsFile()}).exitCode, 1);
}

}  // namespace
