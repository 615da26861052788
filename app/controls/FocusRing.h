#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

namespace wm {

// The one colour every keyboard focus ring is drawn in: light enough to stand out at least 3:1 against the
// dark board, strip, toolbar and sheet colours around the controls.
[[nodiscard]] QColor focusRingColor();
// The thin dark line along the inside of the ring, which sets it apart from a light face.
[[nodiscard]] QColor focusRingInnerColor();

// Draws the focus ring of a control along the inside of `rect`, its corners rounded by `radius`: a light
// band 3 pixels wide with a dark line 1 pixel wide inside it.
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius);

// Gives a control that does not draw its own ring (a text field, a slider, a check box, a plain push
// button) one drawn over it while it holds the focus. The ring is a child view that takes no clicks and no
// focus; it follows the control's size and lives as long as the control.
void showFocusRing(QWidget* control, qreal radius = 4);

}  // namespace wm
