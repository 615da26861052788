/*
 * Drives an RLButton with simulated mouse and key events and counts its clicked signals, then
 * paints a Scroller over a green ground and samples the picture. The button tests cover how the
 * ordinary enabled state and fakeEnabled combine: a click gets through only when both are true.
 * The scroller test tells knob from track by whether the ground still shows.
 */
#include "controls/RLButton.h"
#include "controls/Scroller.h"

#include "Pixels.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace wm;

TEST(RLButton, PressesAreSwallowedWhileFakeEnabledIsFalse)
{
    struct Row {
        const char* name;
        bool enabled;
        bool fakeEnabled;
        int clicks;
    };
    const std::vector<Row> rows = {
        {"new button reacts", true, true, 1},
        {"fake-disabled swallows", true, false, 0},
        {"disabled stays inert", false, true, 0},
        {"disabled and fake-disabled", false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RLButton button;
        button.setTitle("A");
        button.resize(80, 30);
        button.setEnabled(row.enabled);
        // setProperty returns true only for a declared property, so this also proves that the name
        // is known to the meta-object.
        ASSERT_TRUE(button.setProperty("fakeEnabled", row.fakeEnabled));
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(clicked.count(), row.clicks);
        if (!row.fakeEnabled) {
            // A double click also delivers a MouseButtonDblClick event, a path that blocking plain
            // presses alone would not cover.
            QTest::mouseDClick(&button, Qt::LeftButton);
            EXPECT_EQ(clicked.count(), 0);
        }
        // A swallowed press must not leave the button looking held down.
        EXPECT_FALSE(button.isDown());
        EXPECT_EQ(button.isEnabled(), row.enabled);
    }
}

TEST(RLButton, SwitchingBackMakesTheNextClickOrSpaceWorkAndTakesTheFocusByTabOnly)
{
    RLButton button;
    button.resize(80, 30);
    EXPECT_TRUE(button.fakeEnabled());
    EXPECT_EQ(button.focusPolicy(), Qt::TabFocus);
    // The spy is never cleared, so the counts below are running totals: 0, then 1, then 2.
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    button.setFakeEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 0);
    button.setFakeEnabled(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 2);
}

TEST(Scroller, DrawsItsKnobAndNothingWhereTheTrackIs)
{
    QWidget ground;
    ground.setAutoFillBackground(true);
    QPalette palette = ground.palette();
    palette.setColor(QPalette::Window, QColor(0, 200, 0));
    ground.setPalette(palette);
    ground.resize(20, 200);
    auto* scroller = new Scroller(Qt::Vertical, &ground);
    scroller->setGeometry(0, 0, 16, 200);
    scroller->setRange(0, 100);
    // The knob should take about 20 / (100 + 20) of the groove, a sixth. That is some 33 of 200
    // rows at the top for value 0, which leaves rows 150 and 190 to the bare track.
    scroller->setPageStep(20);
    scroller->setValue(0);

    const QImage image = pixels::grab(ground);
    EXPECT_PIXEL(image, 8, 190, QColor(0, 200, 0));
    EXPECT_PIXEL(image, 8, 150, QColor(0, 200, 0));
    EXPECT_PIXEL(image, 0, 100, QColor(0, 200, 0));
    int knob = 0;
    for (int y = 0; y < 60; ++y)
        knob += pixels::near(image.pixelColor(8, y), QColor(0, 200, 0)) ? 0 : 1;
    EXPECT_GT(knob, 10);
}
