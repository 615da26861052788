/*
 * Hands its whole bounds to fillGradient, which paints nothing while either colour is still unset.
 */
#include "controls/HeaderVIew.h"

#include "controls/Painting.h"

#include <QPainter>

namespace wm {

HeaderVIew::HeaderVIew(QWidget* parent) : QWidget(parent) {}

void HeaderVIew::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    fillGradient(painter, roundedPath(bounds, 0), color1_, color2_, bounds.bottomLeft(), bounds.topLeft());
}

}  // namespace wm
