/*
 * Checks that a crash leaves a trace that outlives the process. Child processes do the dying: one
 * from an uncaught exception, one from a fatal signal, while the parent inspects the files they
 * leave. For the exception, the text goes into the settings under the session id, and the next
 * start turns it into an app_crash event and removes the key. That order matters, since the parent
 * must look at the settings file before it calls start().
 */
#include "AnalyticsFixture.h"

#include "support/TestEnv.h"

#include "VQAnalyticsDataAccess.h"
#include <platform/Defaults.h>
#include <tallyvane/UsageReporter.h>
#include <tallyvane/VQAnalyticsCollector.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>

#include <exception>
#include <stdexcept>

#include <csignal>

using namespace analyticstest;

namespace {

// Opening this path as a separate Defaults object checks the file itself, not what the shared
// instance holds in memory.
QString settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Wordmere/Wordmere.plist";
}

void earlierHandler()
{
    fputs("earlier handler ran\n", stderr);
    fflush(stderr);
    // A terminate handler must not return, so it ends the process itself.
    std::abort();
}

}  // namespace

// Starts the library, prints its session and dies of an uncaught exception.
TESTENV_CHILD(throw_uncaught)
{
    // Set before startSession(), so the library finds a handler already in place. Its line on
    // stderr shows the parent that this handler still runs.
    std::set_terminate(&earlierHandler);
    Tallyvane::startSession(QString("crash-app"));
    printf("%s\n", qPrintable(VQSessionManager::sharedManager().currentSession()));
    // The exception ends the process without a normal exit, so buffered output could be lost, and
    // the parent needs the session id.
    fflush(stdout);
    throw std::runtime_error("the quiz ran out of questions");
}

using CrashTest = AnalyticsFixture;

TEST_F(CrashTest, UncaughtExceptionBecomesAnAppCrashEventAtTheNextStart)
{
    const testenv::ChildResult child = testenv::runChild("throw_uncaught");
    ASSERT_TRUE(child.crashed);
    EXPECT_TRUE(child.err.contains("earlier handler ran")) << child.err.toStdString();
    const QString crashedSession = QString::fromUtf8(child.out).trimmed();
    ASSERT_EQ(crashedSession.size(), 36);

    {
        platform::Defaults onDisk(settingsPath());
        const auto stored = onDisk.object(kKQCrashLogKey);
        ASSERT_TRUE(stored.has_value()) << "the crash text is in the settings file";
        const QString text = stored->toMap().value(crashedSession).toString();
        EXPECT_TRUE(text.contains("the quiz ran out of questions")) << text.toStdString();
    }

    start();
    QList<StoredEvent> crashes;
    for (const StoredEvent& event : storedEvents())
        if (event.body.value("event").toString() == "app_crash")
            crashes.append(event);
    ASSERT_EQ(crashes.size(), 1);
    // The event belongs to the session that crashed, not to the one just started.
    EXPECT_EQ(crashes[0].ssid, crashedSession);
    const QJsonObject data = QJsonDocument::fromJson(crashes[0].body.value("data").toString().toUtf8()).object();
    EXPECT_TRUE(data.value("stacktrace").toString().contains("the quiz ran out of questions"));
    EXPECT_FALSE(platform::Defaults::standard().object(kKQCrashLogKey).has_value());
    platform::Defaults onDisk(settingsPath());
    EXPECT_FALSE(onDisk.object(kKQCrashLogKey).has_value()) << "the key is gone from the file too";
}

TEST_F(CrashTest, CrashOfASessionWhoseRecordIsGoneGetsADoneRecord)
{
    // Plants a crash text for a session that has no record in the store, as if the record had been
    // deleted. start() must then create one, already marked done, to hold the event.
    platform::Defaults::standard().set(kKQCrashLogKey, QVariantMap{{"0D1E5C6A-0000-4000-8000-000000000001", "boom"}});
    start();
    EXPECT_EQ(statusOf("0D1E5C6A-0000-4000-8000-000000000001"), VQSessionStatusDone);
    EXPECT_EQ(eventNames("0D1E5C6A-0000-4000-8000-000000000001"), QStringList{"app_crash"});
}

// Starts the reporter and dies of a fatal signal.
TESTENV_CHILD(fatal_signal)
{
    UsageReporter::start(args.value(0));
    ::raise(SIGSEGV);
    // Reached only if the signal did not kill the process; the parent's crashed check then fails.
    return 0;
}

TEST(UsageReporter, FatalSignalLeavesACrashNote)
{
    const QString folder = testenv::root() + "/reporter";
    const testenv::ChildResult child = testenv::runChild("fatal_signal", {folder});
    EXPECT_TRUE(child.crashed);
    QFile note(folder + "/crash-note.txt");
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    // SIGSEGV is 11 on Linux, and the note must hold exactly this one line.
    EXPECT_EQ(note.readAll(), "fatal signal 11\n");
}
