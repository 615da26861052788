#include "controls/ColoredView.h"

#include "controls/Painting.h"

#include <QPaintEvent>
#include <QPainter>

namespace wm {

const QColor ColoredView::kSeparatorColor(37, 37, 49);

ColoredView::ColoredView(QWidget* parent) : QWidget(parent) {}

void ColoredView::setColor(const QColor& color)
{
    color_ = color;
    layer_.setBackgroundColor(color);
}

void ColoredView::setCornerRadius(qreal radius)
{
    cornerRadius_ = radius;
    layer_.backWithCornerRadius(radius);
}

QRectF ColoredView::separatorRect(qreal height)
{
    // 394 up from the bottom, 2 high: its top edge lies 396 above the bottom.
    return {0, height - 396, 364, 2};
}

void ColoredView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    BackingLayer::Scope scope(painter, layer_, QRectF(rect()));
    // Without a colour there is nothing to fill with.
    copyFill(painter, QRectF(event->rect()), color_);
    // Filled and then stroked with a 1-point line: the line reaches half a point past the rectangle.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kSeparatorColor, 1.0));
    painter.setBrush(kSeparatorColor);
    painter.drawRect(separatorRect(height()));
}

}  // namespace wm
