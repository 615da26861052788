/*
 * Checks what the collector's calls leave in the event store and what they pass on to a delegate.
 * Each test makes calls on the fixture's virtual clock, then reads the store file back and
 * compares names, counts and bodies for one session. Tests that record start a session first and
 * take its id from current(), since the store can also hold events of other sessions. Starting may
 * record events of its own, so the tests take a count beforehand, filter by name or clear the
 * recorder.
 */
#include "AnalyticsFixture.h"

#include "VQAnalyticsCoreDataManager.h"

#include <tallyvane/VQAnalyticsCollector.h>

#include <QJsonDocument>

#include <functional>

using namespace analyticstest;

namespace {

// Reads the whole store again on each call, so the result is a snapshot; call it again after
// recording something. The order by row id is kept, which lets last() stand for the newest event.
QList<StoredEvent> eventsOf(const QString& ssid)
{
    QList<StoredEvent> found;
    for (const StoredEvent& event : storedEvents())
        if (event.ssid == ssid)
            found.append(event);
    return found;
}

QList<StoredEvent> named(const QString& ssid, const QString& name)
{
    QList<StoredEvent> found;
    for (const StoredEvent& event : eventsOf(ssid))
        if (event.body.value("event").toString() == name)
            found.append(event);
    return found;
}

// The body holds its data as JSON text inside JSON, so a second parse is needed. Text that does
// not parse gives an empty object, and lookups in it then return their defaults.
QJsonObject dataOf(const StoredEvent& event)
{
    return QJsonDocument::fromJson(event.body.value("data").toString().toUtf8()).object();
}

}  // namespace

using CollectorTest = AnalyticsFixture;

// storedEvents() throws if the store file is missing, so the test first makes the library create
// it without starting a session.
TEST_F(CollectorTest, NothingIsStoredBeforeTheStart)
{
    (void)VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();  // the store file exists
    // Starts after the store was set up, so that lines logged by the setup are not counted against
    // the calls below.
    LogCapture log;
    VQAnalyticsCollector::logEvent(QString("x"));
    VQAnalyticsCollector::buttonClickWithName(QString("b"));
    VQAnalyticsCollector::appOpen();
    VQAnalyticsCollector::sessionEnd();
    EXPECT_TRUE(storedEvents().isEmpty());
    EXPECT_TRUE(log.lines().isEmpty()) << "the gate drops silently";
}

// Runs the calls as a table. A stored name is the event type and its arguments joined by dots, so
// scene 7 called Menu becomes scene_start.Menu.7, and a free name such as X gets a trailing dot.
// When a required part is missing the whole event is dropped, not stored with a gap.
TEST_F(CollectorTest, TypedAndDottedNames)
{
    start();
    const QString session = current();
    // Taken after start(), so events stored by the start itself do not disturb the count.
    const int before = int(eventsOf(session).size());
    struct Row {
        const char* name;
        std::function<void()> call;
        std::optional<QString> stored;  // nothing: dropped
    };
    // A typed empty optional, so that the calls below pass a missing name and not an empty string.
    const std::optional<QString> none;
    const std::vector<Row> rows = {
        {"logEvent", [] { VQAnalyticsCollector::logEvent(QString("X")); }, "X."},
        {"logEvent without name", [&] { VQAnalyticsCollector::logEvent(none); }, none},
        {"customEvent",
         [] {
             VQAnalyticsCollector::customEvent(QString("C"), QVariantMap{{"a", 1}});
         },
         "C."},
        {"scene_start", [] { VQAnalyticsCollector::sceneStartWithId(7, QString("Menu")); }, "scene_start.Menu.7"},
        {"scene_start negative", [] { VQAnalyticsCollector::sceneStartWithId(-3, QString("S")); }, "scene_start.S.-3"},
        {"scene_start without name", [&] { VQAnalyticsCollector::sceneStartWithId(1, none); }, none},
        {"button_click", [] { VQAnalyticsCollector::buttonClickWithName(QString("OK")); }, "button_click.OK"},
        {"button_click without name", [&] { VQAnalyticsCollector::buttonClickWithName(none); }, none},
        {"level_start", [] { VQAnalyticsCollector::levelStartWithName(QString("L"), QString("M")); },
         "level_start.L.M"},
        {"level_win", [] { VQAnalyticsCollector::levelWinWithName(QString("L"), QString("M")); }, "level_win.L.M"},
        {"level_win without mode", [&] { VQAnalyticsCollector::levelWinWithName(QString("L"), none); }, none},
        {"level_lose", [] { VQAnalyticsCollector::levelLoseWithName(QString("L"), QString("M")); }, "level_lose.L.M"},
        {"level_lose without name", [&] { VQAnalyticsCollector::levelLoseWithName(none, QString("M")); }, none},
        {"loot_append", [] { VQAnalyticsCollector::lootAppendWithName(QString("gold"), 5); }, "loot_append.gold.5"},
        {"loot_consume", [] { VQAnalyticsCollector::lootConsumeWithName(QString("gold"), 2, QString("shop")); },
         "loot_consume.gold.2.shop"},
        {"loot_consume without target", [&] { VQAnalyticsCollector::lootConsumeWithName(QString("g"), 2, none); },
         none},
        {"game_over", [] { VQAnalyticsCollector::gameOverWithMode(QString("Hard")); }, "game_over.Hard"},
        {"game_over without mode", [&] { VQAnalyticsCollector::gameOverWithMode(none); }, none},
    };
    // Goes up by one for each row that should be stored and stays put for a dropped one. Comparing
    // exact sizes also catches a call that records two events.
    int expectedCount = before;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.call();
        const QList<StoredEvent> now = eventsOf(session);
        if (row.stored) {
            ++expectedCount;
            // Must be an assertion that stops the test, because last() below is not valid on an
            // empty list.
            ASSERT_EQ(now.size(), expectedCount);
            EXPECT_EQ(now.last().body.value("event").toString(), *row.stored);
            EXPECT_EQ(now.last().body.value("app_id").toString(), "test-app");
        } else {
            EXPECT_EQ(now.size(), expectedCount);
        }
    }
}

TEST_F(CollectorTest, NoAppIdStoresNothing)
{
    start(std::nullopt);  // a missing id still starts the bookkeeping, but records no event
    // Counts events of every session, so one filed under an unexpected session id would show up as
    // well.
    const qsizetype before = storedEvents().size();
    VQAnalyticsCollector::logEvent(QString("X"));
    VQAnalyticsCollector::levelWinWithName(QString("L"), QString("M"));
    EXPECT_EQ(storedEvents().size(), before);
}

// Start and end are two separate rows with the same name. The start keeps its parameters as
// compact JSON text, the end has an empty object, and end_timed_event is what distinguishes them.
TEST_F(CollectorTest, TimedEventsAreTwoEventsToldApartByTheirFlag)
{
    start();
    VQAnalyticsCollector::logTimedEvent(QString("T"), QVariantMap{{"k", 1}});
    VQAnalyticsCollector::endTimedEvent(QString("T"));
    const QList<StoredEvent> timed = named(current(), "T.");
    ASSERT_EQ(timed.size(), 2);
    EXPECT_EQ(timed[0].body.value("data").toString(), R"({"k":1})");
    // The default is the opposite of the expected value, so a missing flag fails the check; the
    // check of the second event does the same with false.
    EXPECT_FALSE(timed[0].body.value("end_timed_event").toBool(true));
    EXPECT_EQ(timed[1].body.value("data").toString(), "{}");
    EXPECT_TRUE(timed[1].body.value("end_timed_event").toBool(false));
}

// A second sessionEnd() for the same session has to update the stored event, not add another. The
// check is one row after each call, with a later time and a longer duration.
TEST_F(CollectorTest, OneSessionEndPerSessionKeptUpToDate)
{
    start();
    const QString session = current();
    advanceSeconds(3);
    VQAnalyticsCollector::sessionEnd();
    const QList<StoredEvent> first = named(session, "session_end");
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(dataOf(first[0]).value("time_on").toInteger(), 3);

    // The fixture's clock adds this to the timer time, so the session is now 3 + 4.5 = 7.5 seconds
    // old and time_on is expected as 7, the fraction cut off.
    extraSeconds = 4.5;  // the wall clock moves on (no timer fires)
    VQAnalyticsCollector::sessionEnd();
    const QList<StoredEvent> second = named(session, "session_end");
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(dataOf(second[0]).value("time_on").toInteger(), 7);
    EXPECT_EQ(dataOf(second[0]).value("type").toInteger(), 0);
    EXPECT_GT(second[0].body.value("timestamp").toInteger(), first[0].body.value("timestamp").toInteger());
}

TEST_F(CollectorTest, BackgroundDropsOrdinaryEventsButNotLifecycleEvents)
{
    start();
    VQSessionManager::sharedManager().loseActive();
    // Read after loseActive(), so the check looks at whichever session is current in the
    // background.
    const QString waiting = current();
    VQAnalyticsCollector::logEvent(QString("dropped"));
    VQAnalyticsCollector::appOpen();
    VQAnalyticsCollector::sessionEnd();
    // The exact list shows both that the ordinary event was dropped and that the two lifecycle
    // events were kept, in call order.
    EXPECT_EQ(eventNames(waiting), (QStringList{"app_open", "session_end"}));
}

TEST_F(CollectorTest, DelegateMirrorsRecordedEvents)
{
    // Overrides just the callbacks under test and writes each call as one line, so that a single
    // list comparison covers both arguments and order.
    struct Recorder : VQAnalyticsCollectorDelegate {
        QStringList calls;
        void logEvent(const QString& name) override { calls << "logEvent " + name; }
        void logTimedEvent(const QString& name, const QVariantMap& p) override
        {
            calls << "logTimedEvent " + name + " " + QStringList(p.keys()).join(',');
        }
        void custom(const QVariantMap& p) override { calls << "custom " + p.value("custom_event_name").toString(); }
        void levelWinWithName(const QString& name, const QString& mode) override { calls << "levelWin " + name + mode; }
        void appStart() override { calls << "appStart"; }
    };
    auto recorder = std::make_shared<Recorder>();
    VQAnalyticsCollector::setAnalyticsCollectorDelegate(recorder);
    EXPECT_EQ(VQAnalyticsCollector::collectorDelegate(), recorder);
    start();
    // Drops whatever start() reported, leaving the calls made below.
    recorder->calls.clear();
    VQAnalyticsCollector::logEvent(QString("A"));
    VQAnalyticsCollector::logTimedEvent(QString("T"), QVariantMap{{"k", 1}});
    VQAnalyticsCollector::customEvent(QString("C"), std::nullopt);
    VQAnalyticsCollector::levelWinWithName(QString("L"), QString("M"));
    VQAnalyticsCollector::appOpen();
    VQAnalyticsCollector::sessionEnd();
    // Free names arrive with their trailing dot, and the custom event's name comes inside its map.
    // levelWin gets the plain name and mode, L and M, which the recorder joins to LM. appOpen()
    // arrives as appStart, and sessionEnd() adds no line here.
    EXPECT_EQ(recorder->calls,
              (QStringList{"logEvent A.", "logTimedEvent T. k", "custom C.", "levelWin LM", "appStart"}));
    // The delegate is static state of the collector, so it is cleared to keep later tests from
    // reporting to this recorder.
    VQAnalyticsCollector::setAnalyticsCollectorDelegate(nullptr);
}
