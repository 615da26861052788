#pragma once

#include "controls/LayeredButton.h"

#include <QColor>

namespace wm {

// A push button with a coloured face (`bgColor`) under its ordinary drawing.
class colorButton : public LayeredButton {
    Q_OBJECT
    Q_PROPERTY(QColor bgColor READ bgColor WRITE setBgColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)

public:
    explicit colorButton(QWidget* parent = nullptr);

    [[nodiscard]] QColor bgColor() const { return bgColor_; }
    void setBgColor(const QColor& color);
    // Held for the layout; no drawing reads it.
    [[nodiscard]] QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color) { textColor_ = color; }

protected:
    void drawFace(QPainter& painter, const QRect& dirty) override;

private:
    QColor bgColor_;
    QColor textColor_;
};

}  // namespace wm
