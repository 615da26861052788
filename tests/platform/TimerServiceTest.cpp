#include <platform/TimerService.h>

#include <gtest/gtest.h>

#include <QTest>

using platform::TimerService;
using platform::VirtualTimerService;

TEST(VirtualTimerService, FiresInDueOrderWithTheClockAtEachDueTime)
{
    VirtualTimerService timers(1000);
    std::vector<std::pair<QString, qint64>> fired;
    timers.schedule(300, [&] { fired.emplace_back("b", timers.nowMs()); });
    timers.schedule(100, [&] { fired.emplace_back("a", timers.nowMs()); });
    timers.schedule(300, [&] { fired.emplace_back("c", timers.nowMs()); });
    timers.advance(299);
    ASSERT_EQ(fired.size(), 1u);
    timers.advance(1);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0], (std::pair<QString, qint64>{"a", 1100}));
    EXPECT_EQ(fired[1], (std::pair<QString, qint64>{"b", 1300}));
    EXPECT_EQ(fired[2], (std::pair<QString, qint64>{"c", 1300}));
    EXPECT_EQ(timers.nowMs(), 1300);
}

TEST(VirtualTimerService, RepeatingTimersAndCancelFromInsideACallback)
{
    VirtualTimerService timers;
    int ticks = 0;
    TimerService::TimerId id = 0;
    id = timers.schedule(
        10,
        [&] {
            if (++ticks == 5)
                timers.cancel(id);
        },
        true);
    timers.advance(1000);
    EXPECT_EQ(ticks, 5);
    EXPECT_FALSE(timers.isActive(id));
    EXPECT_EQ(timers.pendingCount(), 0);
}

TEST(VirtualTimerService, ATimerScheduledByACallbackFiresInTheSameAdvanceWhenDue)
{
    VirtualTimerService timers;
    QStringList fired;
    timers.schedule(10, [&] {
        fired << "first";
        timers.schedule(10, [&] { fired << "second"; });
    });
    timers.advance(15);
    EXPECT_EQ(fired, QStringList{"first"});
    timers.advance(5);
    EXPECT_EQ(fired, (QStringList{"first", "second"}));
}

TEST(SystemTimerService, FiresOnTheEventLoopNotInsideSchedule)
{
    auto& timers = TimerService::system();
    bool fired = false;
    const auto id = timers.schedule(0, [&] { fired = true; });
    EXPECT_FALSE(fired);
    EXPECT_TRUE(timers.isActive(id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired; }, 5000));
    EXPECT_FALSE(timers.isActive(id));

    bool cancelledFired = false;
    const auto cancelled = timers.schedule(5, [&] { cancelledFired = true; });
    timers.cancel(cancelled);
    QTest::qWait(30);
    EXPECT_FALSE(cancelledFired);
}
