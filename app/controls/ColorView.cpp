#include "controls/ColorView.h"

#include "controls/Painting.h"

#include <QPaintEvent>
#include <QPainter>

namespace wm {

ColorView::ColorView(QWidget* parent) : QWidget(parent) {}

void ColorView::setColor(const QColor& color)
{
    color_ = color;
    layer_.setBackgroundColor(color);
    update();
}

void ColorView::setShadowColor(const QColor& color)
{
    shadowColor_ = color;
    layer_.makeBacked();
    setViewShadow(this, shadowColor_, QPointF(0, 3));
}

void ColorView::setCornerRadius(qreal radius)
{
    cornerRadius_ = radius;
    layer_.setCornerRadius(radius);
    update();
}

void ColorView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    BackingLayer::Scope scope(painter, layer_, QRectF(rect()));
    if (cornerRadius_ > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(roundedPath(QRectF(rect()), cornerRadius_), Qt::IntersectClip);
    }
    copyFill(painter, QRectF(event->rect()), color_);
}

}  // namespace wm
