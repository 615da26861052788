/*
 * Draws a slider's bar as a thin track with a fill on top, whose length fillWidth derives from the
 * cell's value and the attached view's width.
 */
#include "controls/PreferencesSlider.h"

#include "controls/CellSlider.h"

#include <QPainter>
#include <QPainterPath>

namespace wm {

const QColor PreferencesSlider::kTrackColor(179, 179, 179);
const QColor PreferencesSlider::kFillColor(59, 153, 252);

PreferencesSlider::PreferencesSlider(QObject* parent) : SliderCell(parent) {}

double PreferencesSlider::fillWidth() const
{
    const CellSlider* view = controlView();
    // Written as a negated comparison so that limits that are not numbers are rejected along with
    // equal or reversed ones, before the division below.
    if (!view || !(maxValue() > minValue()))
        return 0;
    const double ratio = (doubleValue() - minValue()) / (maxValue() - minValue());
    // Value 5 in a range of 0 to 10 on a view 108 wide gives 0.5 * 100 = 50.
    return ratio * (view->width() - 8);
}

void PreferencesSlider::drawBar(QPainter& painter, const QRectF& rect, bool)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect.x(), rect.y(), rect.width(), 3), 2.5, 2.5);
    painter.fillPath(track, kTrackColor);
    const double width = fillWidth();
    // At the minimum the width is 0 and only the track shows.
    if (width > 0) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(rect.x(), rect.y(), width, 3), 2.5, 2.5);
        painter.fillPath(fill, kFillColor);
    }
    painter.restore();
}

}  // namespace wm
