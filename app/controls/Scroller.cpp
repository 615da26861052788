#include "controls/Scroller.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace wm {

Scroller::Scroller(QWidget* parent) : QScrollBar(parent) {}

Scroller::Scroller(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

void Scroller::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect knob = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    if (knob.isEmpty())
        return;
    // The knob alone, at the place and size the style computes: everything else stays unpainted.
    painter.setClipRect(knob);
    option.subControls = QStyle::SC_ScrollBarSlider;
    option.activeSubControls = QStyle::SC_None;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
}

}  // namespace wm
