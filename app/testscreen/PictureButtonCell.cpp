/*
 * Paints a button face in layers: image, title, then the pressed shade on top. One saved painter
 * state encloses them all, so neither the hints nor the faded opacity leak into later painting.
 */
#include "testscreen/PictureButtonCell.h"

#include "controls/CellButton.h"
#include "controls/Painting.h"

#include <QPainter>

namespace wm {

namespace {
constexpr qreal kDisabledOpacity = 0.45;
constexpr qreal kPressedShadeRadius = 8;
const QColor kPressedShade(0, 0, 0, 70);
}  // namespace

PictureButtonCell::PictureButtonCell(QObject* parent) : ButtonCell(parent) {}

void PictureButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, CellButton* view)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so image, title and shade fade together.
    if (!view->isEnabled())
        painter.setOpacity(kDisabledOpacity);
    // A null image is skipped, leaving the title alone.
    if (!view->image().isNull())
        painter.drawPixmap(frame, view->image(), QRectF(view->image().rect()));
    drawTitle(painter, view->attributedTitle(), frame, view);
    if (view->isDown())
        painter.fillPath(roundedPath(frame, kPressedShadeRadius), kPressedShade);
    painter.restore();
}

qreal PictureButtonCell::focusRingRadius(const CellButton*) const
{
    return kPressedShadeRadius;
}

}  // namespace wm
