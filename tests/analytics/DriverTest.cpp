/*
 * Runs the tallyvane-driver executable as a child process and checks its exit code, its output and
 * what it sends. The upload tests point it at a loopback HTTP server in this process, so the JSON
 * bodies that arrive can be parsed and the event names counted. Every run uses the same data
 * folder under the test root, which is how a second run can find events that a first one could not
 * deliver.
 */
#include "AnalyticsTestSupport.h"

#include "LoopbackHttpServer.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using Reply = LoopbackHttpServer::Reply;

namespace {

struct DriverRun {
    int exitCode = -1;
    QByteArray out;
};

// Runs the driver with the test's own data and config folders.
DriverRun driver(const QStringList& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", testenv::root() + "/xdg_data_home");
    env.insert("XDG_CONFIG_HOME", testenv::root() + "/xdg_config_home");
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationDirPath() + "/tallyvane-driver", args);
    if (!process.waitForFinished(30000))
        process.kill();
    // A crash has no usable exit code, so it becomes -1, which matches neither the 0 nor the 2
    // that the tests expect.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput()};
}

QStringList eventNamesIn(const QByteArray& body)
{
    QStringList names;
    for (const QJsonValue& value : QJsonDocument::fromJson(body).array())
        names << value.toObject().value("event").toString();
    return names;
}

}  // namespace

TEST(TallyvaneDriver, LogsClosesAndUploadsTheSession)
{
    LoopbackHttpServer server;
    const DriverRun run = driver({"--url", server.url("/stat/4").toString(), "log", "3", "--wait", "10"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("uploaded")) << run.out.toStdString();
    ASSERT_GE(server.requestCount(), 1);
    const QStringList names = eventNamesIn(server.requests().first().body);
    // filter matches substrings, so other names in the same body do not disturb the count.
    EXPECT_EQ(names.filter("driver event").size(), 3);
    EXPECT_TRUE(names.contains("driver event 0."));
    EXPECT_TRUE(QFileInfo::exists(testenv::root() + "/xdg_data_home/tallyvane-driver/tallyvane.db"));
    EXPECT_FALSE(QFileInfo::exists(testenv::root() + "/xdg_data_home/Wordmere/tallyvane.db"))
        << "never Wordmere's store";
}

TEST(TallyvaneDriver, ResendSendsWhatAnEarlierRunLeft)
{
    LoopbackHttpServer refusing;
    // Answering 500 keeps the two events undelivered, yet the driver still exits with 0.
    refusing.setHandler([](const auto&) { return Reply::withStatus(500); });
    const DriverRun first = driver({"--url", refusing.url("/stat/4").toString(), "log", "2", "--wait", "0.5"});
    EXPECT_EQ(first.exitCode, 0);
    ASSERT_GE(refusing.requestCount(), 1);

    LoopbackHttpServer accepting;
    const DriverRun second = driver({"--url", accepting.url("/stat/4").toString(), "resend", "--wait", "0.5"});
    EXPECT_EQ(second.exitCode, 0);
    QStringList sent;
    for (const auto& request : accepting.requests())
        sent << eventNamesIn(request.body);
    // Names are gathered over several requests first; exactly two also rules out an event sent
    // twice.
    EXPECT_EQ(sent.filter("driver event").size(), 2) << sent.join(", ").toStdString();
}

TEST(TallyvaneDriver, RejectsAWrongCommandLine)
{
    // Code 2 stands for a missing count, a count that is not a number and an unknown command.
    EXPECT_EQ(driver({"log"}).exitCode, 2);
    EXPECT_EQ(driver({"log", "x"}).exitCode, 2);
    EXPECT_EQ(driver({"dance"}).exitCode, 2);
}
