/*
 * Describes the second set of gallery pictures, with helpers for the controls that need a prepared
 * state: a half-answered dot row, a progress bar caught at a chosen moment and a slider at a given
 * value. The helpers run only when a shot is rendered. Two of them touch state that outlives the
 * shot, the shared QXData and a static clock, so they rely on each control being built and grabbed
 * before the next one is made.
 */
#include "Gallery.h"

#include "controls/CellSlider.h"
#include "controls/ColorView.h"
#include "controls/ColoredView.h"
#include "controls/PageControl.h"
#include "controls/PageControlSliderCell.h"
#include "controls/PlainColorView.h"
#include "controls/PreferencesSlider.h"
#include "controls/ProgressBar.h"
#include "controls/colorButton.h"
#include "controls/colorButtonCell.h"

#include "state/QXData.h"

#include <platform/TimerService.h>

using namespace wm;

namespace {

// A dot row with `count` questions, the first `answered` of them answered and the next one on screen.
QWidget* makeDotRow(QWidget* parent, int count, int answered)
{
    auto* row = new PageControl(parent);
    row->setNumberOfTickMarks(count);
    row->setMinValue(0);
    // Dots are numbered from 0, so a row of 5 runs from 0 to 4. With 2 answered, dots 0 and 1 are
    // marked and dot 2 is the current one; the answered count must therefore stay below the total.
    row->setMaxValue(count - 1);
    row->setBlat();
    for (int i = 0; i < answered; ++i)
        row->setAnswer(i, Answer::answered);
    row->dotCell()->setInactiveColor(QColor(120, 120, 130));
    row->dotCell()->setIntValue(answered);
    // This is shared by the whole program and is not restored afterwards, so every row sets it
    // again for itself.
    QXData::shared().numberQuestion = answered;
    return row;
}

// A bar animating to `value`, stopped after `ticks` ticks of a clock that only moves when told to, or run
// to its end for ticks < 0.
QWidget* makeProgressBar(QWidget* parent, double value, int ticks)
{
    // Being static, the clock outlives the bars that are given it. It is never reset, so each bar
    // starts from wherever the previous one left the time.
    static platform::VirtualTimerService timers;
    auto* bar = new ProgressBar(parent);
    bar->setTimerService(timers);
    bar->resize(300, 12);
    bar->setColor(QColor(35, 34, 44));
    bar->setCornerRadius(4);
    (void)bar->grab();  // measures the bar, as its first drawing on screen does
    bar->setValue(value);
    bar->setProgres();
    // The loop ends after the wanted ticks or as soon as the bar has no timer left, whichever
    // comes first. With negative ticks only the bar can end it. Each step moves the clock by one
    // tick and then draws the bar.
    for (int i = 0; (ticks < 0 || i < ticks) && bar->hasTimer(); ++i) {
        timers.advance(ProgressBar::kTickMs);
        (void)bar->grab();
    }
    // Stopping the timer freezes a bar caught midway at the frame it has reached.
    bar->invalidateTimer();
    return bar;
}

QWidget* makeSlider(QWidget* parent, int value)
{
    auto* slider = new CellSlider(Qt::Horizontal, parent);
    slider->setCell(new PreferencesSlider);
    slider->setRange(0, 100);
    slider->setValue(value);
    return slider;
}

}  // namespace

std::vector<GalleryShot> secondControlShots()
{
    std::vector<GalleryShot> shots;
    shots.push_back({"PageControl", "5-dots", {200, 20}, [](QWidget* p) { return makeDotRow(p, 5, 2); }});
    shots.push_back({"PageControl", "15-dots", {300, 20}, [](QWidget* p) { return makeDotRow(p, 15, 6); }});
    shots.push_back(
        {"ProgressBar", "red-mid-animation", {300, 12}, [](QWidget* p) { return makeProgressBar(p, 60, 10); }});
    shots.push_back({"ProgressBar", "red-finished", {300, 12}, [](QWidget* p) { return makeProgressBar(p, 60, -1); }});
    shots.push_back(
        {"ProgressBar", "blue-mid-animation", {300, 12}, [](QWidget* p) { return makeProgressBar(p, 90, 15); }});
    shots.push_back({"ProgressBar", "blue-finished", {300, 12}, [](QWidget* p) { return makeProgressBar(p, 90, -1); }});
    // Covers both ends of the range and its middle; the value also goes into the file name, as in
    // value-50.
    for (int value : {0, 50, 100}) {
        shots.push_back({"PreferencesSlider", QStringLiteral("value-%1").arg(value), {208, 21}, [value](QWidget* p) {
                             return makeSlider(p, value);
                         }});
    }
    shots.push_back({"ColoredView", "separator", {380, 420}, [](QWidget* p) {
                         auto* view = new ColoredView(p);
                         view->setColor(QColor(58, 57, 70));
                         return view;
                     }});
    shots.push_back({"ColorView", "rounded-with-shadow", {200, 100}, [](QWidget* p) {
                         auto* view = new ColorView(p);
                         view->setShadowColor(QColor(0, 0, 0, 170));
                         view->setColor(QColor(240, 240, 245));
                         view->setCornerRadius(10);
                         return view;
                     }});
    shots.push_back({"colorButton", "begin-test", {160, 36}, [](QWidget* p) {
                         auto* button = new colorButton(p);
                         button->setCell(new colorButtonCell);
                         button->setBordered(false);
                         button->setTitle("Begin Test");
                         button->setBgColor(QColor(30, 140, 90));
                         button->setCornerRadius(6);
                         button->setBorder(1);
                         button->setBorderColor(QColor(255, 255, 255, 120));
                         return button;
                     }});
    // This class differs from ColorView above only in the case of its first letter. The differing
    // states keep the two file names apart even where the file system ignores case.
    shots.push_back({"colorView", "white", {120, 60}, [](QWidget* p) { return new colorView(p); }});
    return shots;
}
