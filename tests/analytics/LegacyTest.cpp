/*
 * Checks the old C functions and the KQ classes by the events they leave in the store. The two
 * table tests start a session, then for each row note the number of events, make the call and read
 * back the last event. A row without an expected event shows that the call stores nothing. The
 * final test needs no session, because it looks at the objects returned by the shared functions
 * and not at events.
 */
#include "AnalyticsFixture.h"

#include "VQAnalyticsCoreDataManager.h"
#include <tallyvane/KQLegacy.h>
#include <tallyvane/TallyvaneBridge.h>

#include <QJsonDocument>

#include <functional>

using namespace analyticstest;

namespace {

// The parts of an event body that the rows compare. The data is kept as JSON text, so key order
// and spacing count too.
struct Stored {
    QString name;
    QString data;
    bool endTimed = false;
};

// Takes the event count from before the call under test and gives nothing if it has not changed.
// Comparing counts and not names means that a repeat of the previous event still counts as new. If
// a call stored several events, just the last would be returned.
std::optional<Stored> lastEventAfter(qsizetype before)
{
    const QList<StoredEvent> events = storedEvents();
    if (events.size() == before)
        return std::nullopt;
    const QJsonObject body = events.last().body;
    return Stored{body.value("event").toString(), body.value("data").toString(),
                  body.value("end_timed_event").toBool()};
}

// The bytes 0xff and 0xfe occur in no valid UTF-8 text, so this name cannot be decoded.
const char invalidUtf8[] = "bad\xff\xfe name";

}  // namespace

using LegacyTest = AnalyticsFixture;

TEST_F(LegacyTest, EachCFunctionForwardsToItsCollectorCall)
{
    // Names are built from the arguments, joined by dots: "gold", 2 and "shop" give
    // loot_consume.gold.2.shop. The scene number is unsigned in the call but stored as signed, so
    // ~0ULL, with all 64 bits set, comes out as -1.
    struct Row {
        const char* name;
        std::function<void()> call;
        std::optional<Stored> expected;  // nothing: dropped
    };
    const std::optional<Stored> dropped;
    // Bad text has two outcomes. The click, scene, level, loot and game over functions drop the
    // event when a needed text is null or, as shown for the click, cannot be decoded. The custom,
    // log and timed functions store it under custom. or custom_timed. instead, and JSON that is
    // broken or not an object becomes {}. In _VNcustom the custom_event_name entry becomes the
    // event name and leaves the data, so {"custom_event_name":"shop","item":"hat"} is stored as
    // shop. with {"item":"hat"}.
    const std::vector<Row> rows = {
        {"buttonClick", [] { _VNbuttonClick("Play"); }, Stored{"button_click.Play", "{}"}},
        {"buttonClick null", [] { _VNbuttonClick(nullptr); }, dropped},
        {"buttonClick invalid UTF-8", [] { _VNbuttonClick(invalidUtf8); }, dropped},
        {"sceneStart", [] { _VNsceneStart("Menu", 4); }, Stored{"scene_start.Menu.4", "{}"}},
        {"sceneStart wraps to signed", [] { _VNsceneStart("Menu", ~0ULL); }, Stored{"scene_start.Menu.-1", "{}"}},
        {"levelStart", [] { _VNlevelStart("L1", "Easy"); }, Stored{"level_start.L1.Easy", "{}"}},
        {"levelStart null mode", [] { _VNlevelStart("L1", nullptr); }, dropped},
        {"levelWin", [] { _VNlevelWin("L1", "Easy"); }, Stored{"level_win.L1.Easy", "{}"}},
        {"levelLose", [] { _VNlevelLose("L1", "Hard"); }, Stored{"level_lose.L1.Hard", "{}"}},
        {"lootAppend", [] { _VNlootAppend("gold", 3); }, Stored{"loot_append.gold.3", "{}"}},
        {"lootConsume", [] { _VNlootConsume("gold", 2, "shop"); }, Stored{"loot_consume.gold.2.shop", "{}"}},
        {"lootConsume null target", [] { _VNlootConsume("gold", 2, nullptr); }, dropped},
        {"gameOver", [] { _VNgameOver("Hard"); }, Stored{"game_over.Hard", "{}"}},
        {"gameOver null", [] { _VNgameOver(nullptr); }, dropped},
        {"custom", [] { _VNcustom(R"({"custom_event_name":"shop","item":"hat"})"); },
         Stored{"shop.", R"({"item":"hat"})"}},
        {"custom without name", [] { _VNcustom(R"({"item":"hat"})"); }, Stored{"custom.", R"({"item":"hat"})"}},
        {"custom not JSON", [] { _VNcustom("not json"); }, Stored{"custom.", "{}"}},
        {"custom JSON array", [] { _VNcustom("[1,2]"); }, Stored{"custom.", "{}"}},
        {"custom null", [] { _VNcustom(nullptr); }, Stored{"custom.", "{}"}},
        {"logEvent", [] { _VNlogEvent("opened"); }, Stored{"opened.", "{}"}},
        {"logEvent null", [] { _VNlogEvent(nullptr); }, Stored{"custom.", "{}"}},
        {"logEvent invalid UTF-8", [] { _VNlogEvent(invalidUtf8); }, Stored{"custom.", "{}"}},
        {"logEventWithData", [] { _VNlogEventWithData("e", R"({"n":1})"); }, Stored{"e.", R"({"n":1})"}},
        {"logEventWithData bad JSON", [] { _VNlogEventWithData(nullptr, "{"); }, Stored{"custom.", "{}"}},
        {"logTimedEvent", [] { _VNlogTimedEvent("t"); }, Stored{"t.", "{}", false}},
        {"logTimedEvent null", [] { _VNlogTimedEvent(nullptr); }, Stored{"custom_timed.", "{}", false}},
        {"logTimedEventWithData", [] { _VNlogTimedEventWithData("t", R"({"n":1})"); },
         Stored{"t.", R"({"n":1})", false}},
        {"endTimedEvent", [] { _VNendTimedEvent("t"); }, Stored{"t.", "{}", true}},
        {"endTimedEvent null", [] { _VNendTimedEvent(nullptr); }, Stored{"custom_timed.", "{}", true}},
        {"no-ops",
         [] {
             // These five share a row because the expectation is the same: together they must
             // leave the event count unchanged.
             _VNstart();
             _VNstartWithoutGeo();
             _VNstop();
             _VNstartEventAnalyticsWithAutoBehavior();
             _initUnityAnalyticParams();
         },
         dropped},
    };
    // The rows hold functions, so building the table has called nothing yet. The session has to be
    // open before the first call, and its start events fall before the first count.
    start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const qsizetype before = storedEvents().size();
        row.call();
        const std::optional<Stored> stored = lastEventAfter(before);
        // Fatal, because the comparisons below read both optionals and need them filled together.
        ASSERT_EQ(stored.has_value(), row.expected.has_value());
        if (!stored)
            continue;
        // lastEventAfter shows just the newest event, so this check rules out a call that stores
        // two.
        EXPECT_EQ(storedEvents().size(), before + 1);
        EXPECT_EQ(stored->name, row.expected->name);
        EXPECT_EQ(stored->data, row.expected->data);
        EXPECT_EQ(stored->endTimed, row.expected->endTimed);
    }
}

TEST_F(LegacyTest, NothingIsStoredBeforeTheStart)
{
    (void)VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();
    // The calls enter through the C functions and through both classes, so every one of these ways
    // in has to respect the missing session.
    _VNlogEvent("x");
    _VNbuttonClick("b");
    KQAnalyticsCollector::logEvent(QString("y"));
    KQEventCollector::custom(QVariantMap{{"custom", "z"}});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VQEvent"), 0);
}

TEST_F(LegacyTest, StartEventAnalyticsStartsTheLibrary)
{
    // This call does start the library, while _VNstart and _VNstartEventAnalyticsWithAutoBehavior
    // are among the no-ops in the table above.
    _VNstartEventAnalytics();
    EXPECT_TRUE(Tallyvane::appId().has_value());
}

TEST_F(LegacyTest, ClassesForwardToTheCollector)
{
    start();
    struct Row {
        const char* name;
        std::function<void()> call;
        const char* stored;
        const char* data;
    };
    // The two custom calls differ. KQAnalyticsCollector stores the plain name custom., while
    // KQEventCollector adds the value of the "custom" entry and leaves that entry in the data, so
    // {"custom":"X","a":1} becomes custom.X. with both keys. Without the entry the name reads
    // custom.(null). and the event is still stored. QVariantMap sorts its keys, which is why "a"
    // comes before "custom" in the expected text.
    const std::vector<Row> rows = {
        {"KQAnalyticsCollector custom",
         [] {
             KQAnalyticsCollector::custom(QVariantMap{{"a", 1}});
         },
         "custom.", R"({"a":1})"},
        {"KQEventCollector custom",
         [] {
             KQEventCollector::custom(QVariantMap{{"custom", "X"}, {"a", 1}});
         },
         "custom.X.", R"({"a":1,"custom":"X"})"},
        {"KQEventCollector custom without entry",
         [] {
             KQEventCollector::custom(QVariantMap{{"a", 1}});
         },
         "custom.(null).", R"({"a":1})"},
        {"KQAnalyticsCollector sceneStart", [] { KQAnalyticsCollector::sceneStartWithName(QString("S"), 2); },
         "scene_start.S.2", "{}"},
        {"KQEventCollector lootConsume", [] { KQEventCollector::lootConsumeWithName(QString("g"), 1, QString("t")); },
         "loot_consume.g.1.t", "{}"},
        {"KQAnalyticsCollector logEvent",
         [] {
             KQAnalyticsCollector::logEvent(QString("L"), QVariantMap{{"b", 2}});
         },
         "L.", R"({"b":2})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const qsizetype before = storedEvents().size();
        row.call();
        const std::optional<Stored> stored = lastEventAfter(before);
        // Unlike the table of C functions, this one has no dropped calls, so a missing event is an
        // error in any row.
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->name, row.stored);
        EXPECT_EQ(stored->data, row.data);
    }
}

TEST(LegacyShared, EveryCallGivesANewObject)
{
    // Both results exist during the comparison, so different values mean two separate objects.
    EXPECT_NE(KQEventAnalytics::shared(), KQEventAnalytics::shared());
    EXPECT_NE(KQAnalytics::shared(), KQAnalytics::shared());
    auto statistic = KQUnityStatistic::shared();
    EXPECT_FALSE(statistic->isStarted);
    statistic->isStarted = true;
    // Neither start nor stop touches the flag: it was set to true by hand and must still be true
    // after both.
    statistic->start();
    statistic->stop();
    EXPECT_TRUE(statistic->isStarted);
    // The flag belongs to one object, so a new one begins with false whatever was set on the
    // other.
    EXPECT_FALSE(KQUnityStatistic::shared()->isStarted);
}
