/*
 * Checks that blocks passed to FirstFrame::after wait while a hold is on and run directly
 * otherwise. The calls name no object, so a hold left by one test would carry into the next.
 */
#include <platform/FirstFrame.h>

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <QWidget>

using platform::FirstFrame;

TEST(FirstFrame, WithoutAHoldABlockRunsAtOnce)
{
    QStringList ran;
    FirstFrame::after([&] { ran.append("now"); });
    EXPECT_EQ(ran, QStringList{"now"});
    EXPECT_FALSE(FirstFrame::isHeld());
}

TEST(FirstFrame, HeldBlocksRunInTheirOrderOnceAWindowHasPaintedAndLaterOnesAtOnce)
{
    QStringList ran;
    FirstFrame::hold();
    ASSERT_TRUE(FirstFrame::isHeld());
    FirstFrame::after([&] { ran.append("first"); });
    FirstFrame::after([&] {
        ran.append("second");
        FirstFrame::after([&] { ran.append("added by the second"); });
    });
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.isEmpty()) << "no window has painted";

    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    // The wait ends as soon as one block has run, so the check below passes only if all three ran
    // in the same pass of the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ran.isEmpty(); }, 2000));
    EXPECT_EQ(ran, (QStringList{"first", "second", "added by the second"}));
    EXPECT_FALSE(FirstFrame::isHeld());

    FirstFrame::after([&] { ran.append("after"); });
    EXPECT_EQ(ran.last(), QStringLiteral("after"));
}

TEST(FirstFrame, WithoutAnyPaintTheBlocksRunAfterASecond)
{
    bool ran = false;
    FirstFrame::hold();
    FirstFrame::after([&] { ran = true; });
    // Half the delay: the blocks must still wait here, then run within the next two seconds.
    QTest::qWait(500);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 2000));
}
