#pragma once

#include "controls/LayeredButton.h"

#include <QColor>
#include <QVariant>

#include <optional>

namespace wm {

// A title-bar toolbar button: its image alone or with a short shadowed title to its right. Assigning
// `text` shows, hides and resizes it (setUpdate); none hides it, "" shows the image alone.
class toolbarButton : public LayeredButton {
    Q_OBJECT
    // An invalid QVariant is none; any string, also "", is a title.
    Q_PROPERTY(QVariant text READ textVariant WRITE setTextVariant)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)

public:
    explicit toolbarButton(QWidget* parent = nullptr);

    [[nodiscard]] const std::optional<QString>& text() const { return text_; }
    void setText(const std::optional<QString>& text);
    [[nodiscard]] QVariant textVariant() const;
    void setTextVariant(const QVariant& text);

    // Colours: an invalid QColor is none.
    [[nodiscard]] QColor color() const { return color_; }
    void setColor(const QColor& color);
    [[nodiscard]] QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color) { textColor_ = color; }
    [[nodiscard]] QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor& color);

    // Shows or hides the button and lays out its image and title from `text`; only the width changes.
    Q_INVOKABLE void setUpdate();

    // The width setUpdate chose, so that a layout keeps it.
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void drawFace(QPainter& painter, const QRect& dirty) override;

private:
    std::optional<QString> text_;
    QColor color_;
    QColor textColor_;
    QColor shadowColor_;
};

}  // namespace wm
