#pragma once

#include "controls/CellButton.h"

#include <QColor>

namespace wm {

// A cell button whose corner radius, border width and border colour make it layer-backed and write
// through to its layer; none of them requests a redraw.
class LayeredButton : public CellButton {
    Q_OBJECT
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(qreal border READ border WRITE setBorder)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)

public:
    explicit LayeredButton(QWidget* parent = nullptr) : CellButton(parent) {}

    [[nodiscard]] qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius)
    {
        cornerRadius_ = radius;
        layer_.backWithCornerRadius(radius);
    }
    [[nodiscard]] qreal border() const { return border_; }
    void setBorder(qreal width)
    {
        border_ = width;
        layer_.backWithBorderWidth(width);
    }
    [[nodiscard]] QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color)
    {
        borderColor_ = color;
        layer_.backWithBorderColor(color);
    }

private:
    qreal cornerRadius_ = 0;
    qreal border_ = 0;
    QColor borderColor_ = Qt::transparent;
};

}  // namespace wm
