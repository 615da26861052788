/*
 * Fills a rounded path with a picture used as a tiling brush. The backing layer has to exist
 * first: a pattern set before that is dropped, not kept for later.
 */
#include "testscreen/ChalkLine.h"

#include "controls/Painting.h"

#include <QPainter>

namespace wm {

ChalkLine::ChalkLine(QWidget* parent) : QWidget(parent) {}

void ChalkLine::setCornerRadius(qreal radius)
{
    if (layer_.setCornerRadius(radius))
        update();
}

void ChalkLine::setPattern(const QPixmap& pattern)
{
    if (!layer_.isBacked())
        return;
    pattern_ = pattern;
    update();
}

void ChalkLine::paintEvent(QPaintEvent*)
{
    if (!layer_.isBacked() || pattern_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedPath(rect(), layer_.cornerRadius()), QBrush(pattern_));
}

}  // namespace wm
