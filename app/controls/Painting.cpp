/*
 * Stateless drawing helpers shared by the controls: rectangle paths, fills, a shadow and a focus
 * ring. The fills and the shadow treat an unset colour as nothing to show. The shadow is not
 * painted here but attached to the widget as its graphics effect, so it lasts until it is changed
 * or removed.
 */
#include "controls/Painting.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace wm {

QPainterPath roundedPath(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    return path;
}

void copyFill(QPainter& painter, const QRectF& rect, const QColor& color)
{
    if (!color.isValid() || color.alpha() == 0)
        return;
    // The pixels replaced are the view's own, which start empty at every drawing; what lies under the
    // view shows through a translucent colour. Composing as the source would mix it with black instead.
    painter.fillRect(rect, color);
}

void fillGradient(QPainter& painter, const QPainterPath& path, const QColor& start, const QColor& end, QPointF from,
                  QPointF to)
{
    if (!start.isValid() || !end.isValid())
        return;
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0.0, start);
    gradient.setColorAt(1.0, end);
    painter.fillPath(path, gradient);
}

void setViewShadow(QWidget* view, const QColor& color, QPointF offset)
{
    if (!color.isValid() || color.alpha() == 0) {
        // The widget owns its effect, and Qt deletes the old one when another or none is set.
        view->setGraphicsEffect(nullptr);
        return;
    }
    // An existing drop shadow is reused and only updated; an effect of another kind is replaced.
    auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsDropShadowEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setBlurRadius(0);
    effect->setOffset(offset);
    effect->setColor(color);
}

void drawFocusRing(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width)
{
    // A pen is centred on its path, so the path is moved inwards by half the width to keep the
    // band inside rect. With width 3 and radius 6 the path is inset by 1.5 and has radius 4.5,
    // which puts the outer edge back at radius 6.
    const qreal half = width / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedPath(rect.adjusted(half, half, -half, -half), qMax<qreal>(radius - half, 0)));
    painter.restore();
}

}  // namespace wm
