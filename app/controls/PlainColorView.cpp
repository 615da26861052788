#include "controls/PlainColorView.h"

#include <QPainter>
#include <QPainterPath>

namespace wm {

colorView::colorView(QWidget* parent) : QWidget(parent) {}

void colorView::paintEvent(QPaintEvent*)
{
    // The whole bounds, whatever part needs redrawing, painted over what is there.
    QPainter painter(this);
    QPainterPath path;
    path.addRect(QRectF(rect()));
    painter.fillPath(path, color_);
}

}  // namespace wm
