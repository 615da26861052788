#include "controls/AttributedText.h"

#include "controls/ShadowBlur.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtMath>

namespace wm {

void AttributedText::setForegroundColor(const QColor& color)
{
    if (text_.isEmpty())
        return;
    color_ = color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

void AttributedText::setAlignment(Qt::Alignment alignment)
{
    if (!text_.isEmpty())
        alignment_ = alignment;
}

void AttributedText::setFont(const std::optional<QFont>& font)
{
    if (!text_.isEmpty())
        font_ = font;
}

void AttributedText::setShadow(const std::optional<TextShadow>& shadow)
{
    if (!text_.isEmpty())
        shadow_ = shadow;
}

QSizeF AttributedText::size(const QFont& fallbackFont) const
{
    const QFontMetricsF metrics(font_.value_or(fallbackFont));
    return {metrics.horizontalAdvance(text_), metrics.height()};
}

QRectF AttributedText::draw(QPainter& painter, const QRectF& rect, const QFont& fallbackFont,
                            const QColor& fallbackColor) const
{
    if (text_.isEmpty())
        return {};
    const QFont font = font_.value_or(fallbackFont);
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text_);
    const Qt::Alignment align = alignment_.value_or(Qt::AlignLeft);
    qreal x = rect.left();
    if (align & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2.0;
    else if (align & Qt::AlignRight)
        x = rect.right() - width;
    const qreal top = rect.top() + (rect.height() - metrics.height()) / 2.0;
    const QPointF baseline(x, top + metrics.ascent());

    if (shadow_ && shadow_->color.alpha() > 0) {
        // Qt has no text shadow: draw the glyphs in the shadow colour into an image, blur it, lay it under.
        const int margin = qCeil(shadow_->blurRadius * 2.0) + 2;
        const QRectF glyphs(x, top, width, metrics.height());
        const QRect area = glyphs.toAlignedRect().adjusted(-margin, -margin, margin, margin);
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter ip(&image);
            ip.setRenderHint(QPainter::TextAntialiasing);
            ip.setFont(font);
            ip.setPen(shadow_->color);
            ip.drawText(baseline - QPointF(area.topLeft()), text_);
        }
        blurShadowImage(image, shadow_->blurRadius);
        painter.drawImage(QPointF(area.topLeft()) + shadow_->offset, image);
    }

    painter.save();
    painter.setFont(font);
    painter.setPen(color_.value_or(fallbackColor));
    painter.drawText(baseline, text_);
    painter.restore();
    return {x, top, width, metrics.height()};
}

}  // namespace wm
