/*
 * Keeps a row of dots in step with the shared question number by polling. Each paint records the
 * answers and the question it drew; a repeating timer compares that record with the present state
 * and, on a difference, hands the question to the cell and requests a repaint. Enough equal checks
 * in a row cancel the timer, and wakeWatch or a show starts it again.
 */
#include "controls/PageControl.h"

#include "controls/PageControlSliderCell.h"

#include "state/QXData.h"

#include <QEvent>
#include <QtMath>

#include <cmath>

namespace wm {

PageControl::PageControl(QWidget* parent)
    : CellSlider(Qt::Horizontal, parent), timers_(&platform::TimerService::system())
{
    setCell(new PageControlSliderCell);
    setFocusPolicy(Qt::NoFocus);
}

PageControl::~PageControl()
{
    // The timer's callback holds a bare pointer to this object, so it must be cancelled before the
    // object goes.
    stopWatching();
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
}

void PageControl::setArray(const QList<Answer>& array)
{
    array_ = array;
    wakeWatch();
}

void PageControl::setAnswer(qsizetype index, Answer answer)
{
    // An index outside the list changes nothing; the list is not extended.
    if (index >= 0 && index < array_.size())
        array_[index] = answer;
    wakeWatch();
}

void PageControl::setNumberOfTickMarks(int count)
{
    numberOfTickMarks_ = count;
    update();
}

void PageControl::setBlat()
{
    array_.clear();
    // The list is already cleared, so a maximum that is not finite, or whose integer part is
    // negative or above a million, leaves it empty. A maximum of 9.7 gives last = 9 and so ten
    // entries.
    if (!std::isfinite(maxValue_))
        return;
    const double last = std::trunc(maxValue_);
    if (last < 0 || last > 1e6)
        return;
    for (qint64 i = 0; i <= qint64(last); ++i)
        array_.append(Answer::notanswered);
    wakeWatch();
}

PageControlSliderCell* PageControl::dotCell() const
{
    return qobject_cast<PageControlSliderCell*>(cell());
}

void PageControl::setTimerService(platform::TimerService& timers)
{
    // A timer id is valid only with the service that issued it, so the old timer is cancelled
    // before the pointer changes and a new one is started afterwards.
    const bool watching = isWatching();
    stopWatching();
    timers_ = &timers;
    if (watching)
        startWatching();
}

void PageControl::paintEvent(QPaintEvent* event)
{
    drawnArray_ = array_;
    // What the cell draws with, not what the shared state says now: a repaint that comes between a change
    // of the question and the next check still shows the old question, and the check must catch that.
    const PageControlSliderCell* cell = dotCell();
    drawnQuestion_ = cell ? cell->intValue() : QXData::shared().numberQuestion;
    drawnOnce_ = true;
    CellSlider::paintEvent(event);
}

void PageControl::showEvent(QShowEvent* event)
{
    CellSlider::showEvent(event);
    if (auto* cell = dotCell())
        cell->setIntValue(QXData::shared().numberQuestion);
    QWidget* top = window();
    // The row may have been moved to another window while hidden; the filter follows it so that
    // only the present window wakes the watch.
    if (top != watchedWindow_) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = top;
        top->installEventFilter(this);
    }
    startWatching();
}

bool PageControl::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only noticed, not consumed, so the window still draws as usual.
    if (watched == watchedWindow_ && event->type() == QEvent::UpdateRequest)
        wakeWatch();
    return CellSlider::eventFilter(watched, event);
}

void PageControl::wakeWatch()
{
    if (isVisible())
        startWatching();
}

void PageControl::hideEvent(QHideEvent* event)
{
    stopWatching();
    CellSlider::hideEvent(event);
}

void PageControl::startWatching()
{
    // Reset even when the timer already runs, so each wake gives the watch its full quiet period
    // again.
    quietChecks_ = 0;
    if (watchTimer_ != 0)
        return;
    watchTimer_ = timers_->schedule(
        kWatchIntervalMs, [this] { checkForChanges(); }, true);
}

void PageControl::stopWatching()
{
    if (watchTimer_ == 0)
        return;
    timers_->cancel(watchTimer_);
    watchTimer_ = 0;
}

void PageControl::checkForChanges()
{
    const qint64 question = QXData::shared().numberQuestion;
    // Before the first paint there is no record to compare with, so each check counts as a change
    // and the watch cannot come to rest.
    if (drawnOnce_ && question == drawnQuestion_ && array_ == drawnArray_) {
        if (++quietChecks_ >= kQuietChecksBeforeRest)
            stopWatching();
        return;
    }
    quietChecks_ = 0;
    // The cell must have the new number before the repaint, because paintEvent records the cell's
    // number as drawn. Setting it requests no redraw, hence the update below.
    if (auto* cell = dotCell())
        cell->setIntValue(question);
    update();
}

}  // namespace wm
