/*
 * Animates a band through a loop between a repeating timer and the paint handler. Each tick
 * advances percent_ and requests a repaint; the paint measures the step for the next ticks, draws
 * the band and cancels the timer once value_ is reached. The end of the animation is thus normally
 * found while drawing, not in the tick.
 */
#include "controls/ProgressBar.h"

#include "controls/Painting.h"
#include "state/DataCollection.h"

#include <QPaintEvent>
#include <QPainter>

namespace wm {

const QColor ProgressBar::kRed(229, 26, 52);
const QColor ProgressBar::kBlue(28, 155, 255);

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent), timers_(&platform::TimerService::system()) {}

ProgressBar::~ProgressBar()
{
    // The timer's callback captures this object, so it must not outlive it.
    invalidateTimer();
}

void ProgressBar::setColor(const QColor& color)
{
    color_ = color;
    layer_.setBackgroundColor(color);
}

void ProgressBar::setCornerRadius(qreal radius)
{
    cornerRadius_ = radius;
    layer_.backWithCornerRadius(radius);
}

void ProgressBar::invalidateTimer()
{
    if (timer_ == 0)
        return;
    timers_->cancel(timer_);
    timer_ = 0;
}

void ProgressBar::finishAnimation()
{
    if (!hasTimer())
        return;
    percent_ = value_;
    invalidateTimer();
}

void ProgressBar::setTimerService(platform::TimerService& timers)
{
    // The running timer is cancelled on the service that issued its id before the pointer changes;
    // percent_ is kept, so the animation goes on from where it was.
    const bool running = hasTimer();
    invalidateTimer();
    timers_ = &timers;
    if (running)
        timer_ = timers_->schedule(
            kTickMs, [this] { colorProgres(); }, true);
}

void ProgressBar::setProgres()
{
    percent_ = -1;
    if (timer_ == 0)
        timer_ = timers_->schedule(
            kTickMs, [this] { colorProgres(); }, true);
}

void ProgressBar::colorProgres()
{
    // A bar without width never advances: stop rather than tick for ever.
    if (width() <= 0) {
        invalidateTimer();
        return;
    }
    // The step is the one left by the last paint. While it is still 0, a tick only requests the
    // paint that will set it.
    percent_ += onePercent_;
    update();
}

QColor ProgressBar::bandColor() const
{
    return (value_ > 0 && value_ < course::passMark && !colorFlag_) ? kRed : kBlue;
}

void ProgressBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    BackingLayer::Scope scope(painter, layer_, QRectF(rect()));
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a colour there is nothing to fill the background with.
    copyFill(painter, QRectF(event->rect()), color_);
    // Set after the background fill, so this clip limits only the band.
    if (cornerRadius_ > 0)
        painter.setClipPath(roundedPath(QRectF(rect()), cornerRadius_), Qt::IntersectClip);
    const QColor band = bandColor();
    // Serves both as pixels per percent and as percent per tick. On a bar 200 wide it is 2: with
    // value 60 the band goes from -1 to 61 in 31 ticks and ends 61 * 2 = 122 pixels along, less
    // the half pixel of the left offset.
    onePercent_ = width() / 100.0;
    if (value_ > 0 && percent_ > 0)
        copyFill(painter, QRectF(-0.5, 0, percent_ * onePercent_, height()), band);
    // The band stays at its last position once the animation ends, so later repaints show it too.
    if (percent_ >= value_ && timer_ != 0)
        invalidateTimer();
}

}  // namespace wm
