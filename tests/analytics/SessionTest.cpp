/*
 * Follows sessions through the start, focus changes, timer ticks and termination. The tests move
 * focus between real windows, post window notifications or call the session manager, then check
 * the status and events stored under each session id. Losing focus closes the current session and
 * makes a new one current at once, and that one gets its start events when focus returns. A test
 * therefore notes current() before each step that may replace it.
 */
#include "AnalyticsFixture.h"

#include "VQAnalyticsDataAccess.h"
#include "VQStaticAnalyticsInfo.h"
#include <platform/NotificationCenter.h>
#include <tallyvane/VQAnalyticsCollector.h>

#include <QGuiApplication>
#include <QJsonDocument>
#include <QTest>
#include <QWidget>

using namespace analyticstest;

namespace {

// The data entry is JSON text inside the body, so it is parsed a second time to reach time_on. The
// result -1 means that the session has no session_end event or no whole number in it, which keeps
// it apart from a real time of 0.
qint64 timeOn(const QString& session)
{
    for (const StoredEvent& event : storedEvents())
        if (event.ssid == session && event.body.value("event").toString() == "session_end")
            return QJsonDocument::fromJson(event.body.value("data").toString().toUtf8())
                .object()
                .value("time_on")
                .toInteger(-1);
    return -1;
}

// Focus arrives through the event loop after activateWindow has returned, so the helper waits
// until the window really has it.
void activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }));
}

}  // namespace

using SessionTest = AnalyticsFixture;

TEST_F(SessionTest, FirstLaunchRecordsTheInstallAndTheStartEvents)
{
    start();
    // The session_end event is stored together with the start events and updated later, so its
    // presence does not mean that the session is over.
    EXPECT_EQ(eventNames(current()),
              (QStringList{"app_install", "app_open", "device_info", "geo_info", "app_info", "session_end"}));
    EXPECT_EQ(statusOf(current()), VQSessionStatusActive);
}

TEST_F(SessionTest, LaterLaunchesRecordNoInstall)
{
    start();
    // Emptying the store must not make the next launch look like the first one.
    VQAnalyticsDBManager::sharedManager().deleteAllObjects();
    // A second start of the manager in this process is refused, so ask the install check directly.
    EXPECT_FALSE(VQStaticAnalyticsInfo::isFirstApplicationLaunch());
}

TEST_F(SessionTest, FocusLeavingAndComingBackClosesAndOpensSessions)
{
    QWidget window;
    window.setWindowTitle("main");
    activate(window);
    start();
    const QString first = current();
    advanceSeconds(2);
    // The half second must not show: time_on is expected below as 2 whole seconds.
    extraSeconds = 0.5;

    // Another window takes the focus: the first session closes, the other window opens the next one.
    auto* other = new QWidget;
    other->setWindowTitle("other");
    activate(*other);
    const QString second = current();
    EXPECT_NE(second, first);
    EXPECT_TRUE(reaches(first, VQSessionStatusDone));
    EXPECT_EQ(timeOn(first), 2);
    EXPECT_EQ(eventNames(second), (QStringList{"app_open", "device_info", "geo_info", "app_info", "session_end"}));
    EXPECT_EQ(statusOf(second), VQSessionStatusActive);

    // The focused window goes away and the focus leaves every window: the session closes, an empty one waits.
    delete other;
    ASSERT_TRUE(waitUntil([] { return QGuiApplication::focusWindow() == nullptr; }));
    EXPECT_TRUE(reaches(second, VQSessionStatusDone));
    const QString waiting = current();
    EXPECT_NE(waiting, second);
    EXPECT_TRUE(VQSessionManager::sharedManager().isInBackground());
    EXPECT_TRUE(eventNames(waiting).isEmpty());
    // An event logged in the background is dropped, not kept for later: the list below begins with
    // app_open.
    Tallyvane::logEvent(QString("while away"));
    EXPECT_TRUE(eventNames(waiting).isEmpty());

    // Focus comes back: the waiting session opens with its start events.
    activate(window);
    EXPECT_EQ(current(), waiting);
    EXPECT_FALSE(VQSessionManager::sharedManager().isInBackground());
    EXPECT_EQ(eventNames(waiting), (QStringList{"app_open", "device_info", "geo_info", "app_info", "session_end"}));
}

TEST_F(SessionTest, TheFiveSecondTimerKeepsTimeOnCurrent)
{
    start();
    const QString session = current();
    EXPECT_EQ(timeOn(session), 0);
    advanceSeconds(5);
    EXPECT_EQ(timeOn(session), 5);
    // Twelve seconds have passed in all, with ticks at 5 and 10. The stored value stays at 10, as
    // the next tick is due at 15.
    advanceSeconds(7);
    EXPECT_EQ(timeOn(session), 10);

    // In the background the timer changes nothing.
    VQSessionManager::sharedManager().loseActive();
    const QString waiting = current();
    advanceSeconds(10);
    EXPECT_EQ(timeOn(session), 12) << "the final value written at the loss";
    EXPECT_EQ(timeOn(waiting), -1);
}

TEST_F(SessionTest, TwoLossesInARowCloseTwoSessions)
{
    start();
    const QString first = current();
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(NSWindowDidResignKeyNotification);
    const QString second = current();
    // No focus came back in between, so the second session closes without having opened. It holds
    // session_end alone, with no start events.
    center.post(NSWindowDidResignKeyNotification);
    const QString third = current();
    EXPECT_TRUE(reaches(first, VQSessionStatusDone));
    EXPECT_TRUE(reaches(second, VQSessionStatusDone));
    EXPECT_EQ(statusOf(third), VQSessionStatusActive);
    EXPECT_EQ(eventNames(second), QStringList{"session_end"});
}

TEST_F(SessionTest, TerminationClosesTheSession)
{
    start();
    const QString session = current();
    platform::NotificationCenter::defaultCenter().post(NSApplicationWillTerminateNotification);
    EXPECT_TRUE(reaches(session, VQSessionStatusDone));
    // Termination acts like a loss of focus here, so a new active session is already current.
    EXPECT_EQ(statusOf(current()), VQSessionStatusActive);
}

TEST_F(SessionTest, ARegainWithoutALossDoesNothing)
{
    start();
    const QString session = current();
    const qsizetype before = storedEvents().size();
    // The session never lost focus, so neither notification may replace it or store its start
    // events again.
    platform::NotificationCenter::defaultCenter().post(NSWindowDidBecomeKeyNotification);
    platform::NotificationCenter::defaultCenter().post(NSWindowDidBecomeKeyNotification);
    EXPECT_EQ(current(), session);
    EXPECT_EQ(storedEvents().size(), before);
}
