#pragma once

#include "controls/SliderCell.h"

#include <QColor>

#include <vector>

namespace wm {

// Draws the question-dot row of its PageControl: a row of filled circles instead of a bar and a knob.
// Each of the four fields asks the row for a redraw.
class PageControlSliderCell : public SliderCell {
    Q_OBJECT
    Q_PROPERTY(QColor defaultColor READ defaultColor WRITE setDefaultColor)
    Q_PROPERTY(QColor selectedColor READ selectedColor WRITE setSelectedColor)
    Q_PROPERTY(QColor inactiveColor READ inactiveColor WRITE setInactiveColor)
    Q_PROPERTY(double distanceMultipler READ distanceMultipler WRITE setDistanceMultipler)
    Q_PROPERTY(qint64 intValue READ intValue WRITE setIntValue)

public:
    explicit PageControlSliderCell(QObject* parent = nullptr);

    [[nodiscard]] QColor defaultColor() const { return defaultColor_; }
    void setDefaultColor(const QColor& color);
    [[nodiscard]] QColor selectedColor() const { return selectedColor_; }
    void setSelectedColor(const QColor& color);
    [[nodiscard]] QColor inactiveColor() const { return inactiveColor_; }
    void setInactiveColor(const QColor& color);
    [[nodiscard]] double distanceMultipler() const { return dotSpacing_; }
    void setDistanceMultipler(double multiplier);

    // The question on screen, as last taken from the shared navigation state.
    [[nodiscard]] qint64 intValue() const { return intValue_; }
    void setIntValue(qint64 value) { intValue_ = value; }

    struct Dot {
        QRectF rect;
        QColor color;
    };
    // The dots for `count` questions in a view of `size`, left to right.
    [[nodiscard]] std::vector<Dot> layoutDots(int count, QSizeF size) const;

    void drawWithFrame(QPainter& painter, const QRectF& frame, CellSlider* view) override;

private:
    void redrawControl();

    QColor defaultColor_;
    QColor selectedColor_;
    QColor inactiveColor_;
    double dotSpacing_ = 1.0;
    qint64 intValue_ = 0;
};

}  // namespace wm
