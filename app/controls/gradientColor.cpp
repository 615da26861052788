#include "controls/gradientColor.h"

#include "controls/Painting.h"

#include <QPainter>

namespace wm {

gradientColor::gradientColor(QWidget* parent) : CellButton(parent) {}

void gradientColor::setColor1(const QColor& color)
{
    color1_ = color;
    update();
}

void gradientColor::setColor2(const QColor& color)
{
    color2_ = color;
    update();
}

void gradientColor::setCornerRadius(qreal radius)
{
    cornerRadius_ = radius;
    layer_.backWithCornerRadius(radius);
}

void gradientColor::drawFace(QPainter& painter, const QRect& dirty)
{
    CellButton::drawFace(painter, dirty);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    if (cornerRadius_ > 0)
        painter.setClipPath(roundedPath(bounds, cornerRadius_), Qt::IntersectClip);
    // The button's coordinates run downwards: its first colour lies along the top edge.
    fillGradient(painter, roundedPath(bounds, 0), color1_, color2_, bounds.topLeft(), bounds.bottomLeft());
    painter.restore();
    // Every drawing leaves the image left of the title, whatever the layout chose.
    if (imagePosition() != ImagePosition::imageLeft)
        setImagePosition(ImagePosition::imageLeft);
}

}  // namespace wm
