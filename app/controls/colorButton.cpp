/*
 * Fills the dirty part of the button with its background colour, then lets LayeredButton draw the
 * ordinary face over it.
 */
#include "controls/colorButton.h"

#include "controls/Painting.h"

namespace wm {

colorButton::colorButton(QWidget* parent) : LayeredButton(parent) {}

void colorButton::setBgColor(const QColor& color)
{
    bgColor_ = color;
    update();
}

void colorButton::drawFace(QPainter& painter, const QRect& dirty)
{
    copyFill(painter, QRectF(dirty), bgColor_);
    LayeredButton::drawFace(painter, dirty);
}

}  // namespace wm
