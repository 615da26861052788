/*
 * Checks the row of question dots in three layers: the layout the cell computes, the answers the
 * control holds, and the pixels that result. The current question comes from the shared QXData
 * object, which outlives each test, so tests that depend on it set numberQuestion themselves. The
 * control learns of a new question through a periodic check on its timer service; a virtual
 * service lets the tests move time by hand. Each service is declared before the control that uses
 * it, so that it is destroyed after it. After advancing time, tests that count paints also run the
 * event loop, because update requests are only delivered there.
 */
#include "controls/PageControl.h"
#include "controls/PageControlSliderCell.h"
#include "controls/SystemColors.h"

#include "state/QXData.h"

#include "Pixels.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <limits>

using namespace wm;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Goes up by one for each paint event delivered, whatever the size of the area it covers.
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning false afterwards hands the event on, so the widget still paints as usual.
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Lets posted updates reach the widgets. Handling one event can post another, hence several passes
// instead of one.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

TEST(PageControl, DotsFollowTheWorkedLayouts)
{
    struct Row {
        const char* name;
        int count;
        QSize size;
        double multiplier;
        std::vector<double> xs;
        double diameter;
    };
    // The expected positions fit a centred row whose gaps are the diameter times the multiplier.
    // Five dots of 18 with four full gaps span 162, and (200 - 162) / 2 = 19; with half gaps the
    // span is 126 and the start 37. A single dot starts at (200 - 18) / 2 = 91.
    const std::vector<Row> rows = {
        {"five in 200x20", 5, {200, 20}, 1.0, {19, 55, 91, 127, 163}, 18},
        {"five, half gaps", 5, {200, 20}, 0.5, {37, 64, 91, 118, 145}, 18},
        {"one question is centred", 1, {200, 20}, 1.0, {91}, 18},
        {"no tick marks", 0, {200, 20}, 1.0, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PageControl control;
        control.dotCell()->setDistanceMultipler(row.multiplier);
        const auto dots = control.dotCell()->layoutDots(row.count, QSizeF(row.size));
        ASSERT_EQ(dots.size(), row.xs.size());
        for (size_t i = 0; i < dots.size(); ++i) {
            EXPECT_DOUBLE_EQ(dots[i].rect.x(), row.xs[i]);
            EXPECT_DOUBLE_EQ(dots[i].rect.y(), 0);
            EXPECT_DOUBLE_EQ(dots[i].rect.width(), row.diameter);
            EXPECT_DOUBLE_EQ(dots[i].rect.height(), row.diameter);
        }
    }

    PageControl wide;
    // Here the width limits the dots, not the height: 15 dots and 14 equal gaps make 29 units in
    // 296, about 10.2 each, which leaves a margin of 2 on both sides.
    const auto fifteen = wide.dotCell()->layoutDots(15, QSizeF(300, 20));
    ASSERT_EQ(fifteen.size(), 15u);
    EXPECT_DOUBLE_EQ(fifteen.front().rect.x(), 2);
    EXPECT_NEAR(fifteen.front().rect.width(), 296.0 / 29.0, 1e-9);
    EXPECT_NEAR(fifteen.back().rect.right(), 298, 1e-9);
}

TEST(PageControl, SetBlatMakesOneOpenEntryPerQuestion)
{
    struct Row {
        double maximum;
        int entries;
    };
    // The entry count matches the maximum cut towards zero, plus one: 2.7 gives 2 + 1 = 3 and -0.5
    // gives 0 + 1 = 1, while -1 gives none. NaN and infinity have no usable integer and give an
    // empty array.
    const std::vector<Row> rows = {
        {14.0, 15},
        {0.0, 1},
        {-1.0, 0},
        {2.7, 3},
        {-0.5, 1},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.maximum);
        PageControl control;
        // An answered entry is put in first, so a setBlat that only appended or left old entries
        // alone would be caught, also in the rows that expect an empty array.
        control.setArray({Answer::answered});
        ASSERT_TRUE(control.setProperty("maxValue", row.maximum));
        control.setBlat();
        EXPECT_EQ(control.array().size(), row.entries);
        for (Answer a : control.array())
            EXPECT_EQ(a, Answer::notanswered);
    }
}

TEST(PageControl, CellStartsWithTheSelectionColoursAndTakesFieldsByName)
{
    PageControl control;
    PageControlSliderCell* cell = control.dotCell();
    EXPECT_EQ(cell->defaultColor(), selectedControlColor());
    EXPECT_EQ(cell->inactiveColor(), selectedControlColor());
    EXPECT_EQ(cell->selectedColor(), alternateSelectedControlColor());
    // Without this difference the current dot could not be told from the others under the starting
    // colours.
    EXPECT_NE(selectedControlColor(), alternateSelectedControlColor());
    EXPECT_EQ(cell->distanceMultipler(), 1.0);

    for (const char* name : {"defaultColor", "selectedColor", "inactiveColor"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(cell->setProperty(name, QColor(9, 8, 7)));
        EXPECT_EQ(cell->property(name).value<QColor>(), QColor(9, 8, 7));
    }
    ASSERT_TRUE(cell->setProperty("distanceMultipler", 0.5));
    EXPECT_EQ(cell->distanceMultipler(), 0.5);
    ASSERT_TRUE(control.setProperty("numberOfTickMarks", 4));
    ASSERT_TRUE(control.setProperty("minValue", 0.0));
    EXPECT_EQ(control.numberOfTickMarks(), 4);
    // A list of Answer has no QVariant constructor of its own, so it has to be wrapped with
    // fromValue.
    ASSERT_TRUE(control.setProperty("array", QVariant::fromValue(QList<Answer>{Answer::answered})));
    EXPECT_EQ(control.array(), QList<Answer>{Answer::answered});
}

TEST(PageControl, EachDotShowsItsQuestionsStateAndChangesReachTheScreenByThemselves)
{
    platform::VirtualTimerService timers;
    // Three colours far apart, so that a pixel within the tolerance of one can never match
    // another.
    const QColor open(200, 40, 40), current(40, 200, 40), answered(40, 40, 200);
    PageControl control;
    control.setTimerService(timers);
    control.resize(200, 20);
    control.setNumberOfTickMarks(4);
    control.setMinValue(0);
    control.setMaxValue(3);
    control.setBlat();
    control.dotCell()->setDefaultColor(open);
    control.dotCell()->setSelectedColor(current);
    control.dotCell()->setInactiveColor(answered);
    control.setAnswer(0, Answer::answered);
    control.setAnswer(1, Answer::answered);
    // Questions count from 0 here, so 2 selects the third dot. The value is not pushed to the
    // control, which picks it up when its check runs.
    QXData::shared().numberQuestion = 2;
    control.show();
    timers.advance(PageControl::kWatchIntervalMs);

    // Taken from the cell's own layout, so the sampled points stay inside the dots if the geometry
    // changes.
    const auto centres = [&] {
        std::vector<QPoint> points;
        for (const auto& dot : control.dotCell()->layoutDots(4, QSizeF(control.size())))
            points.push_back(dot.rect.center().toPoint());
        return points;
    }();
    QImage image = pixels::grab(control);
    EXPECT_PIXEL(image, centres[0].x(), centres[0].y(), answered);
    EXPECT_PIXEL(image, centres[1].x(), centres[1].y(), answered);
    EXPECT_PIXEL(image, centres[2].x(), centres[2].y(), current);
    EXPECT_PIXEL(image, centres[3].x(), centres[3].y(), open);

    // Answering the question on screen turns its dot to the answered colour at the next check.
    control.setAnswer(2, Answer::answered);
    timers.advance(PageControl::kWatchIntervalMs);
    image = pixels::grab(control);
    EXPECT_PIXEL(image, centres[2].x(), centres[2].y(), answered);

    // The next question on screen.
    QXData::shared().numberQuestion = 3;
    timers.advance(PageControl::kWatchIntervalMs);
    // Dot 3 has an open entry, so being current decides its colour.
    EXPECT_EQ(control.dotCell()->intValue(), 3);
    image = pixels::grab(control);
    EXPECT_PIXEL(image, centres[3].x(), centres[3].y(), current);
}

TEST(PageControl, DotsWithoutAnEntryCountAsOpen)
{
    PageControl control;
    control.resize(200, 20);
    control.setNumberOfTickMarks(5);
    // One entry for five dots. Dot 0 takes the answered colour, dots 1 and 4 have no entry and
    // fall back to the open colour, and dot 3 shows that the current question is marked without an
    // entry too.
    control.setArray({Answer::answered});
    control.dotCell()->setIntValue(3);
    const auto dots = control.dotCell()->layoutDots(5, QSizeF(control.size()));
    ASSERT_EQ(dots.size(), 5u);
    EXPECT_EQ(dots[0].color, control.dotCell()->inactiveColor());
    EXPECT_EQ(dots[1].color, control.dotCell()->defaultColor());
    EXPECT_EQ(dots[3].color, control.dotCell()->selectedColor());
    EXPECT_EQ(dots[4].color, control.dotCell()->defaultColor());
    // Drawing must cope with an array shorter than the number of dots as well, not just the
    // layout.
    EXPECT_FALSE(pixels::grab(control).isNull());
}

TEST(PageControl, RedrawsOnlyWhenWhatItShowsChanged)
{
    platform::VirtualTimerService timers;
    QXData::shared().numberQuestion = 0;
    PageControl control;
    control.setTimerService(timers);
    control.resize(200, 20);
    control.setNumberOfTickMarks(3);
    control.setMaxValue(2);
    control.setBlat();
    PaintCounter paints;
    control.installEventFilter(&paints);
    control.show();
    EXPECT_TRUE(control.isWatching());
    settle();
    ASSERT_GT(paints.count, 0);

    // The number of paints caused by showing depends on the platform, so later counts are taken
    // relative to this one.
    const int afterShow = paints.count;
    // Ten checks with nothing changed must cause no paint at all, even though the watch is
    // running.
    timers.advance(10 * PageControl::kWatchIntervalMs);
    settle();
    EXPECT_EQ(paints.count, afterShow);

    control.setAnswer(0, Answer::answered);
    timers.advance(PageControl::kWatchIntervalMs);
    settle();
    EXPECT_EQ(paints.count, afterShow + 1);

    QXData::shared().numberQuestion = 1;
    timers.advance(PageControl::kWatchIntervalMs);
    settle();
    EXPECT_EQ(paints.count, afterShow + 2);

    // No time is advanced here: a colour change on the cell asks for its own repaint instead of
    // waiting for the check.
    control.dotCell()->setSelectedColor(Qt::yellow);
    settle();
    EXPECT_EQ(paints.count, afterShow + 3);

    control.hide();
    EXPECT_FALSE(control.isWatching());
    EXPECT_EQ(timers.pendingCount(), 0);
    control.show();
    // Showing again starts one timer, not a second one beside a leftover from the first showing.
    EXPECT_EQ(timers.pendingCount(), 1);
}

TEST(PageControl, WatchEndsWithTheRow)
{
    platform::VirtualTimerService timers;
    {
        PageControl control;
        control.setTimerService(timers);
        control.show();
        EXPECT_EQ(timers.pendingCount(), 1);
    }
    EXPECT_EQ(timers.pendingCount(), 0);
    // Runs the clock on after the control is gone; a timer that had survived would call into a
    // destroyed object here.
    timers.advance(1000);
}

TEST(PageControl, ARepaintBeforeTheCheckDoesNotHideTheNewQuestionOnScreen)
{
    platform::VirtualTimerService timers;
    const QColor open(200, 40, 40), current(40, 200, 40);
    QXData::shared().numberQuestion = 0;
    PageControl control;
    control.setTimerService(timers);
    control.resize(200, 20);
    control.setNumberOfTickMarks(4);
    control.setMaxValue(3);
    control.setBlat();
    control.dotCell()->setDefaultColor(open);
    control.dotCell()->setSelectedColor(current);
    control.show();
    settle();

    // The next question comes on screen and something else repaints the row before the watch looks.
    QXData::shared().numberQuestion = 2;
    // repaint draws at once, without the event loop. If a drawing alone marked the new question as
    // seen, the next check would find no change and intValue would stay at 0.
    control.repaint();
    timers.advance(PageControl::kWatchIntervalMs);
    settle();

    EXPECT_EQ(control.dotCell()->intValue(), 2);
    const auto dots = control.dotCell()->layoutDots(4, QSizeF(control.size()));
    const QImage image = pixels::grab(control);
    const QPoint first = dots[0].rect.center().toPoint();
    const QPoint third = dots[2].rect.center().toPoint();
    EXPECT_PIXEL(image, first.x(), first.y(), open);
    EXPECT_PIXEL(image, third.x(), third.y(), current);
}

TEST(PageControl, TheWatchRestsAfterThreeQuietSecondsAndWakesAtTheNextDrawingPassOrChange)
{
    platform::VirtualTimerService timers;
    const QColor open(200, 40, 40), current(40, 200, 40);
    QXData::shared().numberQuestion = 0;
    QWidget window;
    window.resize(300, 60);
    auto* control = new PageControl(&window);
    control->setTimerService(timers);
    control->setGeometry(0, 0, 200, 20);
    control->setNumberOfTickMarks(4);
    control->setMaxValue(3);
    control->setBlat();
    control->dotCell()->setDefaultColor(open);
    control->dotCell()->setSelectedColor(current);
    auto* other = new QWidget(&window);
    // Lies from y 30 down, clear of the row's 0 to 20, so updating it does not touch the row's own
    // area.
    other->setGeometry(0, 30, 100, 20);
    window.show();
    // Drawing passes depend on the window really being exposed, so the test stops here if that
    // does not happen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();

    // Stops one check short of the limit to pin the exact check at which the watch rests; the
    // single step below is the last one.
    timers.advance((PageControl::kQuietChecksBeforeRest - 1) * PageControl::kWatchIntervalMs);
    EXPECT_TRUE(control->isWatching());
    timers.advance(PageControl::kWatchIntervalMs);
    EXPECT_FALSE(control->isWatching()) << "three seconds without a change";
    EXPECT_EQ(timers.pendingCount(), 0);

    // A new question and a drawing pass of the window (another widget changed): the row catches up.
    QXData::shared().numberQuestion = 2;
    // Setting numberQuestion alone notifies nobody. The window's drawing pass restarts the watch,
    // and the check after it reads the new question.
    other->update();
    settle();
    EXPECT_TRUE(control->isWatching());
    timers.advance(PageControl::kWatchIntervalMs);
    settle();
    EXPECT_EQ(control->dotCell()->intValue(), 2);
    const auto dots = control->dotCell()->layoutDots(4, QSizeF(control->size()));
    const QPoint third = dots[2].rect.center().toPoint();
    EXPECT_PIXEL(pixels::grab(*control), third.x(), third.y(), current);

    // At rest again, a change of the row's own state wakes it.
    timers.advance(PageControl::kQuietChecksBeforeRest * PageControl::kWatchIntervalMs);
    // Must hold first, or the watch seen after setAnswer might simply never have stopped.
    ASSERT_FALSE(control->isWatching());
    control->setAnswer(2, Answer::answered);
    EXPECT_TRUE(control->isWatching());
}
