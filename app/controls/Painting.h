#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <optional>

class QPainter;
class QWidget;

namespace wm {

// A rectangle with both corner radii `radius` (a plain rectangle for 0).
[[nodiscard]] QPainterPath roundedPath(const QRectF& rect, qreal radius);

// A fill that replaces the view's own pixels under it. Each drawing starts with none of them, so what lies
// under the view shows through a translucent colour and a clear colour leaves it as it is (composing the
// colour as the source would mix it with black).
void copyFill(QPainter& painter, const QRectF& rect, const QColor& color);

// A two-colour linear gradient from `start` at the edge `from` to `end` at the edge `to`, filling `path`.
// Skipped when either colour is invalid.
void fillGradient(QPainter& painter, const QPainterPath& path, const QColor& start, const QColor& end, QPointF from,
                  QPointF to);

// The view's own shadow: a drop shadow without blur at `offset` (positive y downwards), or none for an
// unset or clear colour.
void setViewShadow(QWidget* view, const QColor& color, QPointF offset);

// The keyboard focus ring of a control: a band `width` wide along the inside of `rect`, its corners rounded
// by `radius` on the outside.
void drawFocusRing(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width = 3);

}  // namespace wm
