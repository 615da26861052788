#pragma once

#include <QObject>
#include <QRectF>

class QPainter;

namespace wm {

class CellSlider;

// What draws a slider: its bar and its knob. A slider holds one cell; cell classes replace single steps.
// The knob and all behaviour stay the slider's.
class SliderCell : public QObject {
    Q_OBJECT

public:
    explicit SliderCell(QObject* parent = nullptr);

    // The slider that shows this cell, or none.
    [[nodiscard]] CellSlider* controlView() const;

    [[nodiscard]] double doubleValue() const;
    [[nodiscard]] double minValue() const;
    [[nodiscard]] double maxValue() const;

    virtual void drawWithFrame(QPainter& painter, const QRectF& frame, CellSlider* view);
    // `rect` is the bar's rectangle as the slider lays it out; `flipped` is true for a vertical bar
    // running downwards.
    virtual void drawBar(QPainter& painter, const QRectF& rect, bool flipped);
    virtual void drawKnob(QPainter& painter, CellSlider* view);

    // The bar's rectangle in the slider's coordinates.
    [[nodiscard]] QRectF barRect(const CellSlider* view) const;
};

}  // namespace wm
