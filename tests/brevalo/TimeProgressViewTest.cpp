/*
 * Runs a countdown ring on a virtual clock and checks its percentage, its running state and the
 * pixels it paints. Time passes only when a test advances the clock, so exact tick boundaries can
 * be checked without waiting. The start call gives a starting second and a length; val1() then
 * climbs towards 100 until the ring stops itself or is stopped. The last test renders the widget
 * into an image and compares single pixels.
 */
#include "TimeProgressView.h"

#include <platform/TimerService.h>

#include <gtest/gtest.h>

#include <QImage>

using brevalo::TimeProgressView;

// Ten seconds split into 100 percent steps makes a tick of 100 ms: after 99 ms the value is still
// 0, after 100 ms it is 1, after 9,900 ms it is 99. The pending count of zero shows that the ring
// left no timer behind.
TEST(TimeProgressView, ZeroToTenIsFullAfterAHundredTicksAndStops)
{
    platform::VirtualTimerService clock;
    TimeProgressView ring(nullptr, &clock);
    ring.startTimerFromSec(0, 10);
    EXPECT_EQ(ring.val1(), 0);
    EXPECT_TRUE(ring.isCounting());
    clock.advance(99);
    EXPECT_EQ(ring.val1(), 0);
    clock.advance(1);
    EXPECT_EQ(ring.val1(), 1);
    clock.advance(98 * 100);
    EXPECT_EQ(ring.val1(), 99);
    EXPECT_TRUE(ring.isCounting());
    clock.advance(100);
    EXPECT_EQ(ring.val1(), 100);
    EXPECT_FALSE(ring.isCounting());
    EXPECT_EQ(clock.pendingCount(), 0);
    clock.advance(5000);
    EXPECT_EQ(ring.val1(), 100);
}

// Second 5 of 10 starts at 50, and ten ticks in 1,000 ms bring 60. The 3,000 ms spent stopped must
// not count: after complite(), 400 ms add 4, and the remaining 36 ticks take 3,600 ms.
TEST(TimeProgressView, StartsPartWayAndResumesWithTheSameTick)
{
    platform::VirtualTimerService clock;
    TimeProgressView ring(nullptr, &clock);
    ring.startTimerFromSec(5, 10);
    EXPECT_EQ(ring.val1(), 50);
    clock.advance(1000);
    EXPECT_EQ(ring.val1(), 60);
    ring.stop();
    clock.advance(3000);
    EXPECT_EQ(ring.val1(), 60);
    EXPECT_FALSE(ring.isCounting());
    ring.complite();
    clock.advance(400);
    EXPECT_EQ(ring.val1(), 64);
    clock.advance(3600);
    EXPECT_EQ(ring.val1(), 100);
    EXPECT_FALSE(ring.isCounting());
}

TEST(TimeProgressView, ALengthOfZeroOrLessShowsFullAndStartsNothing)
{
    for (float length : {0.0f, -3.0f}) {
        SCOPED_TRACE(length);
        platform::VirtualTimerService clock;
        TimeProgressView ring(nullptr, &clock);
        ring.startTimerFromSec(0, length);
        EXPECT_EQ(ring.val1(), 100);
        EXPECT_FALSE(ring.isCounting());
        // Resuming a ring that is already full must not schedule a timer either.
        ring.complite();
        EXPECT_EQ(clock.pendingCount(), 0);
    }
}

TEST(TimeProgressView, RenderedRingCarriesItsColoursAndWidths)
{
    const QColor disc(255, 255, 255), track(220, 0, 0), progress(0, 0, 220);
    struct Probe {
        QPoint at;
        QColor expected;
    };
    // A 100 x 100 ring: radius 50, track band 50..44 (width 6), progress band 50..34 (6 + 10).
    struct Row {
        int fromSec;
        std::vector<Probe> probes;
    };
    // Distance from the centre picks the band: {97, 50} lies about 47 out, inside both bands,
    // while {88, 50} lies about 38 out, where only progress reaches. So {12, 50} shows the disc at
    // half time and progress at the end. From second 5 the right half is filled, which fixes the
    // direction as clockwise from the top.
    const std::vector<Row> rows = {
        {0, {{{50, 3}, track}, {{97, 50}, track}, {{50, 12}, disc}, {{3, 50}, track}, {{50, 50}, disc}}},
        {5,
         {{{97, 50}, progress},
          {{88, 50}, progress},
          {{50, 97}, progress},
          {{3, 50}, track},
          {{12, 50}, disc},
          {{84, 16}, progress},
          {{16, 16}, track},
          {{50, 50}, disc}}},
        {10, {{{3, 50}, progress}, {{12, 50}, progress}, {{97, 50}, progress}, {{50, 3}, progress}, {{20, 50}, disc}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fromSec);
        platform::VirtualTimerService clock;
        TimeProgressView ring(nullptr, &clock);
        ring.resize(100, 100);
        ring.setBackgroundColor(disc);
        ring.setBackgroundProgressColor(track);
        ring.setProgressColor(progress);
        ring.setWidthBorder(6);
        ring.setWidthProgress(10);
        ring.startTimerFromSec(float(row.fromSec), 10);
        QImage image(100, 100, QImage::Format_ARGB32);
        // A new QImage has undefined pixels; clearing it makes a spot the ring failed to paint
        // differ from the three opaque colours.
        image.fill(Qt::transparent);
        ring.render(&image);
        for (const Probe& probe : row.probes) {
            SCOPED_TRACE(QString("%1,%2").arg(probe.at.x()).arg(probe.at.y()).toStdString());
            EXPECT_EQ(image.pixelColor(probe.at), probe.expected);
        }
    }
}
