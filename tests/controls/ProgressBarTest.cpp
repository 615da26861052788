/*
 * Drives the progress bar with a virtual timer and looks at its percent, its timer and its pixels.
 * Ticks and drawings share the work: a tick moves the percent on, while the drawing measures the
 * step and decides whether the end is reached. Most tests therefore draw once before starting and
 * then alternate ticks with drawings. A run starts from -1, so that on a bar 100 wide the first
 * tick lands on 0.
 */
#include "controls/ProgressBar.h"

#include "Pixels.h"

#include <gtest/gtest.h>

#include <memory>

using namespace wm;

namespace {

// The service is declared before the bar so that it is destroyed after it, and the bar can still
// cancel its timer. Holding the bar by unique_ptr lets a test end it early.
struct Bar {
    platform::VirtualTimerService timers;
    std::unique_ptr<ProgressBar> bar = std::make_unique<ProgressBar>();
    explicit Bar(int width, int height = 12)
    {
        bar->setTimerService(timers);
        bar->resize(width, height);
        bar->setColor(Qt::white);
    }
    // One tick and the drawing it asks for; returns the percent the tick reached.
    double step()
    {
        timers.advance(ProgressBar::kTickMs);
        // Read before the grab, because the drawing may end the run and the test wants the value
        // the tick itself reached.
        const double reached = bar->percent();
        image = pixels::grab(*bar);
        return reached;
    }
    QImage image;
};

// Blends channel by channel and rounds to the nearest level: from 255 to 55 at 0.5 gives 155.
QColor mix(QColor a, QColor b, double t)
{
    return QColor(int(a.red() + (b.red() - a.red()) * t + 0.5), int(a.green() + (b.green() - a.green()) * t + 0.5),
                  int(a.blue() + (b.blue() - a.blue()) * t + 0.5));
}

}  // namespace

TEST(ProgressBar, ThreeHundredWideToFiftyOneEndsWithABandReaching158AndAHalf)
{
    Bar b(300);
    (void)pixels::grab(*b.bar);  // the first drawing measures the bar
    b.bar->setValue(51);
    b.bar->setProgres();
    std::vector<double> positions;
    // The bound keeps a timer that never ends from hanging the test; the size check below then
    // fails instead.
    while (b.bar->hasTimer() && positions.size() < 100)
        positions.push_back(b.step());
    // Each tick adds 300 / 100 = 3, so the run goes 2, 5, up to 50, which is still below 51, and
    // then 53: 18 ticks in all.
    ASSERT_EQ(positions.size(), 18u);
    EXPECT_DOUBLE_EQ(positions.front(), 2);
    EXPECT_DOUBLE_EQ(positions[1], 5);
    EXPECT_DOUBLE_EQ(positions.back(), 53);
    EXPECT_EQ(b.timers.pendingCount(), 0);

    EXPECT_PIXEL(b.image, 0, 6, ProgressBar::kRed);
    EXPECT_PIXEL(b.image, 157, 6, ProgressBar::kRed);
    // 53 percent of 300 is 159, and the band stops half a pixel short at 158.5. Pixel 157 is full,
    // 158 is half covered and 159 is untouched.
    EXPECT_PIXEL(b.image, 158, 6, mix(Qt::white, ProgressBar::kRed, 0.5));
    EXPECT_PIXEL(b.image, 159, 6, QColor(Qt::white));
    EXPECT_PIXEL(b.image, 299, 6, QColor(Qt::white));

    // A finished bar keeps its band at every later drawing.
    const QImage again = pixels::grab(*b.bar);
    EXPECT_PIXEL(again, 157, 6, ProgressBar::kRed);
    EXPECT_DOUBLE_EQ(b.bar->percent(), 53);
}

TEST(ProgressBar, BandIsRedOnlyBetweenZeroAndSeventyFiveWithoutTheFlag)
{
    struct Row {
        double value;
        bool flag;
        QColor band;
    };
    // Red needs a value strictly above 0, strictly below 75 and no flag; both limits and every
    // flagged row give blue.
    const std::vector<Row> rows = {
        {0.5, false, ProgressBar::kRed}, {50, false, ProgressBar::kRed},   {74.9, false, ProgressBar::kRed},
        {75, false, ProgressBar::kBlue}, {100, false, ProgressBar::kBlue}, {0, false, ProgressBar::kBlue},
        {-3, false, ProgressBar::kBlue}, {50, true, ProgressBar::kBlue},   {0.5, true, ProgressBar::kBlue},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.value << (row.flag ? " flagged" : ""));
        Bar b(100);
        ASSERT_TRUE(b.bar->setProperty("value", row.value));
        ASSERT_TRUE(b.bar->setProperty("colorFlag", row.flag));
        EXPECT_EQ(b.bar->bandColor(), row.band);
        // At 0.5 percent of 100 pixels the band does not fill even the first pixel, so those rows
        // check the colour by its getter only.
        if (row.value > 1) {
            b.bar->setPercent(row.value);
            const QImage image = pixels::grab(*b.bar);
            EXPECT_PIXEL(image, 0, 6, row.band);
        }
    }
}

TEST(ProgressBar, NeverRunsTwoTimersAndRestartsFromTheStart)
{
    Bar b(100);
    (void)pixels::grab(*b.bar);
    b.bar->setValue(90);
    b.bar->setProgres();
    // The second start replaces the first timer. Two running together would move the percent twice
    // per tick, and five steps would not end at 4.
    b.bar->setProgres();
    EXPECT_EQ(b.timers.pendingCount(), 1);
    for (int i = 0; i < 5; ++i)
        b.step();
    EXPECT_DOUBLE_EQ(b.bar->percent(), 4);
    b.bar->setProgres();
    EXPECT_DOUBLE_EQ(b.bar->percent(), -1);
    EXPECT_EQ(b.timers.pendingCount(), 1);
    EXPECT_DOUBLE_EQ(b.step(), 0);
}

TEST(ProgressBar, EndsWhereTheValueSaysAndOnlyAtADrawing)
{
    struct Row {
        const char* name;
        double value;
        int ticksToEnd;
    };
    // On a bar 100 wide each tick adds 1, so reaching 10 from -1 takes 11 ticks. Zero and negative
    // values are already met at the first position, 0.
    const std::vector<Row> rows = {{"zero", 0, 1}, {"negative", -5, 1}, {"ten", 10, 11}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bar b(100);
        (void)pixels::grab(*b.bar);
        b.bar->setValue(row.value);
        b.bar->setProgres();
        int ticks = 0;
        while (b.bar->hasTimer() && ticks < 200) {
            b.step();
            ++ticks;
        }
        EXPECT_EQ(ticks, row.ticksToEnd);
    }

    // Without drawings the timer runs on.
    Bar undrawn(100);
    (void)pixels::grab(*undrawn.bar);
    undrawn.bar->setValue(5);
    undrawn.bar->setProgres();
    // 50 ticks from -1 reach 49, far past the value of 5, and the timer still runs because no
    // drawing has compared the two.
    undrawn.timers.advance(50 * ProgressBar::kTickMs);
    EXPECT_TRUE(undrawn.bar->hasTimer());
    EXPECT_DOUBLE_EQ(undrawn.bar->percent(), 49);
}

TEST(ProgressBar, DoesNotAdvanceBeforeItsFirstDrawing)
{
    Bar b(100);
    b.bar->setValue(40);
    b.bar->setProgres();
    b.timers.advance(5 * ProgressBar::kTickMs);
    // Until a drawing has measured the bar the ticks have no step to add, but the timer stays
    // alive, so the run begins properly after the first grab.
    EXPECT_DOUBLE_EQ(b.bar->percent(), -1);
    EXPECT_TRUE(b.bar->hasTimer());
    (void)pixels::grab(*b.bar);
    EXPECT_DOUBLE_EQ(b.step(), 0);
    EXPECT_DOUBLE_EQ(b.step(), 1);
}

TEST(ProgressBar, TimerEndsWithTheBarAndWithAZeroWidth)
{
    Bar b(100);
    b.bar->setValue(50);
    b.bar->setProgres();
    EXPECT_EQ(b.timers.pendingCount(), 1);
    b.bar.reset();
    EXPECT_EQ(b.timers.pendingCount(), 0);
    // Gives a timer that outlived the bar the chance to fire.
    b.timers.advance(100);

    Bar empty(0);
    empty.bar->setValue(50);
    empty.bar->setProgres();
    // No drawing takes place here. With a width of zero the tick ends the timer itself, unlike the
    // undrawn bar above, which runs on.
    empty.timers.advance(ProgressBar::kTickMs);
    EXPECT_FALSE(empty.bar->hasTimer());
    EXPECT_EQ(empty.timers.pendingCount(), 0);
}

TEST(ProgressBar, LayerFieldsAndRoundedBand)
{
    Bar b(100, 20);
    // The layer becomes backed only once a layer field is written, so this has to be read before
    // any setter.
    EXPECT_FALSE(b.bar->layer().isBacked());
    EXPECT_FALSE(b.bar->layer().backgroundColor().has_value());
    ASSERT_TRUE(b.bar->setProperty("cornerRadius", 8.0));
    EXPECT_TRUE(b.bar->layer().isBacked());
    EXPECT_EQ(b.bar->layer().cornerRadius(), 8.0);
    ASSERT_TRUE(b.bar->setProperty("color", QColor(Qt::white)));
    EXPECT_EQ(b.bar->layer().backgroundColor(), std::optional<QColor>(QColor(Qt::white)));
    b.bar->setValue(100);
    b.bar->setPercent(100);
    const QImage image = pixels::grab(*b.bar);
    EXPECT_PIXEL(image, 50, 10, ProgressBar::kBlue);
    // Value and percent of 100 carry the band across the bar, so the radius alone can keep these
    // two opposite corners from being blue.
    EXPECT_FALSE(pixels::near(image.pixelColor(0, 0), ProgressBar::kBlue));
    EXPECT_FALSE(pixels::near(image.pixelColor(99, 19), ProgressBar::kBlue));
}
