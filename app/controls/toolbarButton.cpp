/*
 * Sizes and paints a button whose look follows from its optional text. setText() stores the text
 * and runs setUpdate(), which hides the button or chooses its image position, title and width;
 * drawFace() later paints the colour and the ordinary face, both clipped to the rounded corners.
 * The title takes its colour when setUpdate() builds it, so a text colour set afterwards shows
 * only after another setUpdate().
 */
#include "controls/toolbarButton.h"

#include "controls/AttributedString.h"
#include "controls/Painting.h"

#include <QPainter>
#include <QtMath>

namespace wm {

namespace {
// The toolbar's preferences button shows its image alone; its title keeps this spelling.
const QString kImageOnlyTitle = QStringLiteral("Preferenses");
}  // namespace

toolbarButton::toolbarButton(QWidget* parent) : LayeredButton(parent) {}

void toolbarButton::setText(const std::optional<QString>& text)
{
    text_ = text;
    setUpdate();
}

QVariant toolbarButton::textVariant() const
{
    return text_ ? QVariant(*text_) : QVariant();
}

void toolbarButton::setTextVariant(const QVariant& text)
{
    // An invalid variant means no text, while a valid "" stays an empty title, so "hidden" and
    // "image alone" remain distinct.
    setText(text.isValid() ? std::optional<QString>(text.toString()) : std::nullopt);
}

void toolbarButton::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void toolbarButton::setShadowColor(const QColor& color)
{
    shadowColor_ = color;
    setViewShadow(this, shadowColor_, QPointF(0, 2));
    update();
}

void toolbarButton::setUpdate()
{
    if (!text_) {
        hide();
        return;
    }
    show();
    const qreal imageWidth = imageSize().width();
    qreal width = 0;
    if (text_->isEmpty() || *text_ == kImageOnlyTitle) {
        setImagePosition(ImagePosition::imageOnly);
        // The image gets 20 of extra width in all: an image 32 wide makes a button of 52.
        width = imageWidth + 20;
    } else {
        setImagePosition(ImagePosition::imageLeft);
        setAttributedTitle(
            AttributedString::getAttributedStringShadow(*text_, QStringLiteral("BebasNeue Bold"), 16, textColor_));
        // Title, a gap of 4, then the image: a title of 60.5 and an image of 24 give 88.5, which
        // is rounded up to 89 below so that no fraction is cut off.
        width = attributedTitleWidth() + 4 + imageWidth;
    }
    // Only the width changes: the left edge and the height stay.
    resize(qCeil(width), height());
    // Follows resize(), because sizeHint() answers with the current width and the layout has to
    // find the new one.
    updateGeometry();
}

QSize toolbarButton::sizeHint() const
{
    return {width(), LayeredButton::sizeHint().height()};
}

void toolbarButton::drawFace(QPainter& painter, const QRect& dirty)
{
    painter.save();
    if (cornerRadius() > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(roundedPath(QRectF(rect()), cornerRadius()), Qt::IntersectClip);
    }
    // Without a colour there is nothing to fill with.
    copyFill(painter, QRectF(dirty), color_);
    LayeredButton::drawFace(painter, dirty);
    painter.restore();
}

}  // namespace wm
