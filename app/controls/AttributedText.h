#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace wm {

// A text shadow. The offset is in widget coordinates: positive y is downwards.
struct TextShadow {
    QColor color = Qt::black;
    qreal blurRadius = 0;
    QPointF offset;

    friend bool operator==(const TextShadow&, const TextShadow&) = default;
};

// A text with one colour, one alignment, one font and an optional shadow, each over the whole text. An
// attribute left unset is taken from the widget that draws the text. Setting an attribute on an empty
// text does nothing, so an empty text never carries attributes.
class AttributedText {
public:
    AttributedText() = default;
    explicit AttributedText(QString text) : text_(std::move(text)) {}

    [[nodiscard]] const QString& string() const { return text_; }
    [[nodiscard]] int length() const { return int(text_.size()); }
    [[nodiscard]] bool isEmpty() const { return text_.isEmpty(); }
    [[nodiscard]] bool hasAttributes() const { return color_ || alignment_ || font_ || shadow_; }

    [[nodiscard]] const std::optional<QColor>& foregroundColor() const { return color_; }
    [[nodiscard]] const std::optional<Qt::Alignment>& alignment() const { return alignment_; }
    [[nodiscard]] const std::optional<QFont>& font() const { return font_; }
    [[nodiscard]] const std::optional<TextShadow>& shadow() const { return shadow_; }

    // An invalid colour removes the attribute.
    void setForegroundColor(const QColor& color);
    void setAlignment(Qt::Alignment alignment);
    void setFont(const std::optional<QFont>& font);
    void setShadow(const std::optional<TextShadow>& shadow);

    // The size of the text on one line, in `fallbackFont` where no font is set.
    [[nodiscard]] QSizeF size(const QFont& fallbackFont = QFont()) const;
    // Draws the text on one line, centred vertically in `rect` and placed horizontally by its alignment
    // (left when unset); unset attributes come from the fallbacks. Returns the rectangle the glyphs take.
    QRectF draw(QPainter& painter, const QRectF& rect, const QFont& fallbackFont, const QColor& fallbackColor) const;

    friend bool operator==(const AttributedText&, const AttributedText&) = default;

private:
    QString text_;
    std::optional<QColor> color_;
    std::optional<Qt::Alignment> alignment_;
    std::optional<QFont> font_;
    std::optional<TextShadow> shadow_;
};

}  // namespace wm
