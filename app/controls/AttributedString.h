#pragma once

#include "controls/AttributedText.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace wm {

// The builders of every button title and label: one colour, one alignment and one font over the whole
// text. Resource fonts come from the bundle's "otf" files; installed fonts from the system.
class AttributedString {
public:
    AttributedString() = delete;

    // The resource font `name` at `sizeFont` pixels, or none when there is no such file or it is no font.
    [[nodiscard]] static std::optional<QFont> fontFromBundle(const QString& name, qreal sizeFont);

    // Centred, in the resource font `fontName`.
    [[nodiscard]] static AttributedText getAttributedString(const QString& text, qreal size, const QColor& color,
                                                            const QString& fontName);
    // Centred, in the resource font `fontName`, with a black shadow (blur 3, one pixel right and one down).
    [[nodiscard]] static AttributedText getAttributedStringShadow(const QString& text, const QString& fontName,
                                                                  qreal size, const QColor& color);
    // In the installed font `fontName`, else in the system font of the same size.
    [[nodiscard]] static AttributedText attributedString(const QString& text, qreal size, Qt::Alignment alignment,
                                                         const QColor& color, const QString& fontName);

    // The shadow that getAttributedStringShadow and the gradient cell's titles carry.
    [[nodiscard]] static TextShadow titleShadow();

private:
    // The resource font, else the system font of the same size: a damaged install still shows its titles.
    [[nodiscard]] static QFont resourceFontOrSystem(const QString& name, qreal size);
};

}  // namespace wm
