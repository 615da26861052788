/*
 * Checks the public calls of Tallier and Tallyvane by what reaches the event store and the log.
 * Once a session has started, a logged name is stored with a dot at its end, and Tallier::sent
 * puts the version before that dot. The other tests cover the cases that stop an event: no start
 * yet, no app id, an id that was reset, the debug scheme and a missing name.
 */
#include "AnalyticsFixture.h"

#include "VQAnalyticsCoreDataManager.h"

#include "support/TestEnv.h"

#include <platform/Bundle.h>
#include <platform/NotificationCenter.h>
#include <tallyvane/Tallier.h>
#include <tallyvane/UsageReporter.h>

#include <QFile>

using namespace analyticstest;

using FacadeTest = AnalyticsFixture;

TEST_F(FacadeTest, SentAppendsTheVersion)
{
    const QString version = platform::Bundle::main().shortVersion();
    ASSERT_FALSE(version.isEmpty());
    // One call to sent is expected in the reporter's file as well as in the store, so the reporter
    // has to run before it.
    UsageReporter::start(testenv::root() + "/reporter");
    start();
    Tallier::sent("Hello");
    EXPECT_EQ(eventNames(current()).filter("Hello"), QStringList{"Hello v" + version + "."});
    QFile file(UsageReporter::eventsFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    // The reporter's name lacks the final dot: for version 2.0 the file has "Hello v2.0" and the
    // store "Hello v2.0.".
    EXPECT_TRUE(log.contains(R"("name":"Hello v)" + version.toUtf8() + "\"")) << log.toStdString();
}

TEST_F(FacadeTest, MissingShortVersionGivesAnEmptyVersion)
{
    // There is no CFBundleShortVersionString here, so the version is empty and just its "v"
    // remains.
    makeBundle({{"CFBundleName", "Wordmere"}, {"TallyvaneAppId", "id"}});
    start();
    Tallier::sent("Hi");
    EXPECT_EQ(eventNames(current()).filter("Hi"), QStringList{"Hi v."});
}

TEST_F(FacadeTest, DebugSchemeOnlyPrints)
{
    start();
    Scheme::debug = true;
    LogCapture log;
    Tallier::sent("Quiet");
    // The flag is global, so it is put back before any check and cannot leak into later code.
    Scheme::debug = false;
    EXPECT_TRUE(eventNames(current()).filter("Quiet").isEmpty());
    EXPECT_EQ(log.lines(), QStringList{"\"Quiet\""});
}

TEST_F(FacadeTest, LoggingBeforeTheStartPrintsTheLineAndStoresNothing)
{
    (void)VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();  // the store file exists
    LogCapture log;
    Tallier::sent("Early");
    Tallyvane::logEvent(QString("early"));
    Tallyvane::logTimedEvent(QString("early"), QVariantMap{});
    // One line per call shows that sent passes the same check as the two direct calls.
    EXPECT_EQ(log.count("Tallyvane : must start a session before logging an event!"), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VQEvent"), 0);
}

TEST_F(FacadeTest, StartReadsTheBundleAppId)
{
    makeBundle(
        {{"CFBundleName", "Wordmere"}, {"TallyvaneAppId", "from-bundle"}, {"CFBundleShortVersionString", "2.0"}});
    // No id is passed, so it comes from TallyvaneAppId in the bundle, which must be in place by
    // now.
    Tallyvane::startSession();
    EXPECT_EQ(Tallyvane::appId(), QString("from-bundle"));
    Tallier::sent("M");
    const QList<StoredEvent> events = storedEvents();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().body.value("event").toString(), "M v2.0.");
    EXPECT_EQ(events.last().body.value("app_id").toString(), "from-bundle");
}

TEST_F(FacadeTest, EmptyAppIdWarnsAndRecordsWithAnEmptyId)
{
    LogCapture log;
    // An empty id still counts as an id: it brings the warning, but events are stored. A missing
    // id, tested next, stores none.
    start(QString(""));
    EXPECT_TRUE(log.contains("Analytics application id must be provided"));
    Tallyvane::logEvent(QString("x"));
    const QList<StoredEvent> events = storedEvents();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().body.value("event").toString(), "x.");
    EXPECT_EQ(events.last().body.value("app_id").toString(), "");
}

TEST_F(FacadeTest, MissingAppIdKeepsTheBookkeepingButRecordsNoEvent)
{
    LogCapture log;
    start(std::nullopt);
    EXPECT_TRUE(log.contains("Analytics application id must be provided"));
    EXPECT_FALSE(Tallyvane::appId().has_value());
    EXPECT_EQ(statusOf(current()), VQSessionStatusActive) << "the session bookkeeping runs all the same";
    Tallyvane::logEvent(QString("x"));
    EXPECT_EQ(log.count("Tallyvane : must start a session before logging an event!"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VQEvent"), 0) << "neither the start events nor the logged one";
}

TEST_F(FacadeTest, SecondStartOnlyChangesTheId)
{
    int starts = 0;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, VQTallyvaneDidStartNotification,
                                                              [&](const auto&) { ++starts; });
    start(QString("first"));
    const qsizetype afterFirst = storedEvents().size();
    // The start events and the timers are counted so that a second call which repeated either
    // would show.
    const int timersAfterFirst = timers.pendingCount();
    start(QString("second"));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(storedEvents().size(), afterFirst);
    EXPECT_EQ(timers.pendingCount(), timersAfterFirst);
    Tallyvane::logEvent(QString("later"));
    // The id is taken when an event is logged, so events after the change carry the new one.
    EXPECT_EQ(storedEvents().last().body.value("app_id").toString(), "second");
}

TEST_F(FacadeTest, ResetAppIdStopsLogging)
{
    start();
    Tallyvane::resetAppId();
    LogCapture log;
    // The start stores events of its own, so the count is compared with this value and not with
    // zero.
    const qsizetype before = storedEvents().size();
    Tallyvane::logEvent(QString("x"));
    EXPECT_EQ(storedEvents().size(), before);
    EXPECT_TRUE(log.contains("must start a session"));
}

TEST_F(FacadeTest, MissingNameStoresAndWritesNothing)
{
    start();
    LogCapture log;
    const qsizetype before = storedEvents().size();
    // Unlike a call without a session, a missing name is dropped without a log line.
    Tallyvane::logEvent(std::nullopt);
    EXPECT_EQ(storedEvents().size(), before);
    EXPECT_TRUE(log.lines().isEmpty());
}
