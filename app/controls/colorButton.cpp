#include "controls/colorButton.h"

#include "controls/Painting.h"

colorButton::colorButton(QWidget* parent) : CellButton(parent) {}

void colorButton::setBgColor(const QColor& color)
{
    bgColor_ = color;
    update();
}

void colorButton::setCornerRadius(qreal radius)
{
    cornerRadius_ = radius;
    layer_.makeBacked();
    layer_.setCornerRadius(radius);
}

void colorButton::setBorder(qreal width)
{
    border_ = width;
    layer_.makeBacked();
    layer_.setBorderWidth(width);
}

void colorButton::setBorderColor(const QColor& color)
{
    borderColor_ = color;
    layer_.makeBacked();
    layer_.setBorderColor(color);
}

void colorButton::drawFace(QPainter& painter, const QRect& dirty)
{
    copyFill(painter, QRectF(dirty), bgColor_);
    CellButton::drawFace(painter, dirty);
}
