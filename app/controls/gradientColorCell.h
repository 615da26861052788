#pragma once

#include "controls/ButtonCell.h"

#include <QColor>

namespace wm {

// A button cell whose bezel is a gradient-filled rounded rectangle (`color1` along the top edge, `color2`
// along the bottom) and whose title is centred in "BebasNeue Bold" at 19 with a black shadow.
class gradientColorCell : public ButtonCell {
    Q_OBJECT
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(QColor color1 READ color1 WRITE setColor1)
    Q_PROPERTY(QColor color2 READ color2 WRITE setColor2)
    Q_PROPERTY(QColor titleDefaultColor READ titleDefaultColor WRITE setTitleDefaultColor)

public:
    explicit gradientColorCell(QObject* parent = nullptr);

    // Stored only: they show at the next drawing.
    [[nodiscard]] qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius) { cornerRadius_ = radius; }
    [[nodiscard]] QColor color1() const { return color1_; }
    void setColor1(const QColor& color) { color1_ = color; }
    [[nodiscard]] QColor color2() const { return color2_; }
    void setColor2(const QColor& color) { color2_ = color; }
    [[nodiscard]] QColor titleDefaultColor() const { return titleDefaultColor_; }
    void setTitleDefaultColor(const QColor& color) { titleDefaultColor_ = color; }

    void drawBezel(QPainter& painter, const QRectF& frame, CellButton* view) override;
    QRectF drawTitle(QPainter& painter, const AttributedText& title, const QRectF& frame, CellButton* view) override;

    // The title as this cell draws it.
    [[nodiscard]] AttributedText restyledTitle(const AttributedText& title) const;

private:
    qreal cornerRadius_ = 0;
    QColor color1_ = Qt::white;
    QColor color2_ = Qt::white;
    QColor titleDefaultColor_ = Qt::white;
};

}  // namespace wm
