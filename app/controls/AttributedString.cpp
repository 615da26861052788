/*
 * Builds styled text and picks its font, falling back to the system font of the same size.
 * getAttributedString centres the text in a resource font, and getAttributedStringShadow adds the
 * title shadow to that result. attributedString differs in taking an installed font and the
 * caller's alignment.
 */
#include "controls/AttributedString.h"

#include "controls/FontBook.h"

namespace wm {

std::optional<QFont> AttributedString::fontFromBundle(const QString& name, qreal sizeFont)
{
    return FontBook::shared().resourceFont(name, sizeFont);
}

QFont AttributedString::resourceFontOrSystem(const QString& name, qreal size)
{
    // The argument of value_or is evaluated either way, so the system font is made even when the
    // named one is found.
    return fontFromBundle(name, size).value_or(FontBook::systemFont(size));
}

TextShadow AttributedString::titleShadow()
{
    // One point right and one down; positive y is downwards here.
    return TextShadow{Qt::black, 3.0, QPointF(1.0, 1.0)};
}

AttributedText AttributedString::getAttributedString(const QString& text, qreal size, const QColor& color,
                                                     const QString& fontName)
{
    AttributedText result(text);
    result.setForegroundColor(color);
    result.setAlignment(Qt::AlignHCenter);
    result.setFont(resourceFontOrSystem(fontName, size));
    return result;
}

AttributedText AttributedString::getAttributedStringShadow(const QString& text, const QString& fontName, qreal size,
                                                           const QColor& color)
{
    // The parameter orders differ: the font name comes second in this method and last in the one
    // called.
    AttributedText result = getAttributedString(text, size, color, fontName);
    result.setShadow(titleShadow());
    return result;
}

AttributedText AttributedString::attributedString(const QString& text, qreal size, Qt::Alignment alignment,
                                                  const QColor& color, const QString& fontName)
{
    AttributedText result(text);
    result.setForegroundColor(color);
    result.setAlignment(alignment);
    // Looks among installed fonts, so a name known only as a resource font may end in the system
    // font here.
    result.setFont(FontBook::shared().installedFont(fontName, size).value_or(FontBook::systemFont(size)));
    return result;
}

}  // namespace wm
