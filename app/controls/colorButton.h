#pragma once

#include "controls/CellButton.h"

#include <QColor>

// A push button with a coloured face (`bgColor`) under its ordinary drawing.
class colorButton : public CellButton {
    Q_OBJECT
    Q_PROPERTY(QColor bgColor READ bgColor WRITE setBgColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(qreal border READ border WRITE setBorder)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)

public:
    explicit colorButton(QWidget* parent = nullptr);

    [[nodiscard]] QColor bgColor() const { return bgColor_; }
    void setBgColor(const QColor& color);
    // Held for the layout; no drawing reads it.
    [[nodiscard]] QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color) { textColor_ = color; }
    [[nodiscard]] qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    [[nodiscard]] qreal border() const { return border_; }
    void setBorder(qreal width);
    [[nodiscard]] QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);

protected:
    void drawFace(QPainter& painter, const QRect& dirty) override;

private:
    QColor bgColor_;
    QColor textColor_;
    qreal cornerRadius_ = 0;
    qreal border_ = 0;
    QColor borderColor_ = Qt::transparent;
};
