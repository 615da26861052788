#pragma once

#include "controls/BackingLayer.h"

#include <QColor>
#include <QWidget>

namespace wm {

// A panel filled with `color`, optionally with rounded corners and a shadow 3 points down.
class ColorView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)

public:
    explicit ColorView(QWidget* parent = nullptr);

    [[nodiscard]] QColor color() const { return color_; }
    void setColor(const QColor& color);
    [[nodiscard]] QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor& color);
    [[nodiscard]] qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);

    [[nodiscard]] const BackingLayer& layer() const { return layer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BackingLayer layer_;
    QColor color_ = Qt::transparent;
    QColor shadowColor_ = Qt::transparent;
    qreal cornerRadius_ = 0;
};

}  // namespace wm
