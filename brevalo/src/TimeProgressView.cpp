/*
 * Counts percent with a repeating timer and paints the count as a ring. startTimerFromSec sets the
 * length and the first value; each step then raises val1_, requests a repaint and stops at 100.
 * stop() leaves the value and length alone, which lets complite() resume from them. Both entry
 * points cancel the old timer before scheduling, so at most one runs.
 */
#include "TimeProgressView.h"

#include "Services.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace brevalo {

// The service is held by reference and must outlive this view, whose destructor still uses it.
TimeProgressView::TimeProgressView(QWidget* parent, platform::TimerService* timers)
    : QWidget(parent), timers_(timers ? *timers : Services::current().timerService())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

TimeProgressView::~TimeProgressView()
{
    // The scheduled callback captures this, so it must not outlive the object.
    stop();
}

void TimeProgressView::startTimerFromSec(float fromSec, float endSec)
{
    refresh();
    countSec_ = endSec;
    stop();
    // The negated test also catches NaN.
    if (!(endSec > 0)) {
        val1_ = 100;
        return;
    }
    // The fraction is cut off: 1 of 3 seconds starts at 33.
    val1_ = int(std::trunc(double(fromSec) / double(endSec) * 100.0));
    startTicking();
}

void TimeProgressView::stop()
{
    if (timer_)
        timers_.cancel(timer_);
    timer_ = 0;
}

void TimeProgressView::complite()
{
    stop();
    startTicking();
}

void TimeProgressView::startTicking()
{
    if (!(countSec_ > 0) || val1_ >= 100)
        return;
    // A hundredth of the length in milliseconds is seconds times 10: 30 seconds tick every 300 ms.
    // Very short lengths still get 1 ms.
    const qint64 intervalMs = std::max<qint64>(1, std::llround(double(countSec_) * 10.0));
    timer_ = timers_.schedule(
        intervalMs, [this] { step(); }, true);
}

void TimeProgressView::step()
{
    ++val1_;
    refresh();
    if (val1_ >= 100)
        stop();
}

bool TimeProgressView::isCounting() const
{
    return timer_ && timers_.isActive(timer_);
}

void TimeProgressView::refresh()
{
    update();
}

double TimeProgressView::Diametr() const
{
    return std::min(width(), height());
}

void TimeProgressView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(0.5 * width(), 0.5 * height());
    const double r = Diametr() / 2.0;
    painter.setBrush(backgroundColor_);
    painter.drawEllipse(centre, r, r);

    // Whole degrees: 25 percent gives 90, 33 gives 118.
    const int sweep = std::clamp(val1_, 0, 100) * 360 / 100;
    const auto square = [&](double radius) {
        radius = std::max(0.0, radius);
        return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    };
    const QRectF outer = square(r);
    // Angles count counter-clockwise from three o'clock; the ring runs clockwise from twelve.
    QPainterPath remaining;
    remaining.arcMoveTo(outer, 90 - sweep);
    remaining.arcTo(outer, 90 - sweep, -(360 - sweep));
    // The inner arc runs back from twelve o'clock (90 - 360) to the start, enclosing a band
    // widthBorder_ thick.
    remaining.arcTo(square(r - widthBorder_), 90 - 360, 360 - sweep);
    remaining.closeSubpath();
    QPainterPath elapsed;
    elapsed.arcMoveTo(outer, 90);
    elapsed.arcTo(outer, 90, -sweep);
    // This band reaches deeper by widthProgress_: 6 pixels by default, against 2 for the remaining
    // one.
    elapsed.arcTo(square(r - widthBorder_ - widthProgress_), 90 - sweep, sweep);
    elapsed.closeSubpath();
    if (sweep < 360)
        painter.fillPath(remaining, backgroundProgressColor_);
    if (sweep > 0)
        painter.fillPath(elapsed, progressColor_);
}

}  // namespace brevalo
