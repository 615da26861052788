#pragma once

#include "controls/CellButton.h"

#include <QColor>

namespace wm {

// A push button with a two-colour gradient painted over its whole face after its ordinary drawing:
// `color1` along its top edge, `color2` along its bottom edge.
class gradientColor : public CellButton {
    Q_OBJECT
    Q_PROPERTY(QColor color1 READ color1 WRITE setColor1)
    Q_PROPERTY(QColor color2 READ color2 WRITE setColor2)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)

public:
    explicit gradientColor(QWidget* parent = nullptr);

    [[nodiscard]] QColor color1() const { return color1_; }
    void setColor1(const QColor& color);
    [[nodiscard]] QColor color2() const { return color2_; }
    void setColor2(const QColor& color);
    [[nodiscard]] qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);

protected:
    void drawFace(QPainter& painter, const QRect& dirty) override;

private:
    QColor color1_ = Qt::transparent;
    QColor color2_ = Qt::transparent;
    qreal cornerRadius_ = 0;
};

}  // namespace wm
