/*
 * Paints the splash's views and buttons with QPainter. The setters store a value and call
 * update(), which only queues a repaint, so several changes in a row can share one paintEvent that
 * reads the latest values. Both picture views place their image through
 * ScaledImageView::targetRect, while the buttons stretch theirs over the whole frame.
 * ColoredButtonCell's public fields request no repaint when written, so a change to a visible
 * button needs its own update().
 */
#include "SplashWidgets.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace brevalo {

// --- ColoredView ---

ColoredView::ColoredView(QWidget* parent) : QWidget(parent)
{
    // The corners outside the rounded path stay unpainted, so the widget must not claim to cover
    // its whole area.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ColoredView::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void ColoredView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Starting kCornerRadius above the widget puts the top arcs out of sight: at a height of 50
    // the rectangle spans y from -6 to 50.
    path.addRoundedRect(QRectF(0, -kCornerRadius, width(), height() + kCornerRadius), kCornerRadius, kCornerRadius);
    painter.fillPath(path, color_);
}

// --- ScaledImageView ---

ScaledImageView::ScaledImageView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ScaledImageView::setImage(const QImage& image)
{
    image_ = image;
    update();
}

void ScaledImageView::setImageScaling(unsigned int scaling)
{
    scaling_ = scaling;
    update();
}

QRectF ScaledImageView::targetRect(const QSizeF& image, const QRectF& bounds, unsigned int scaling)
{
    // Without an area on both sides there is no ratio to scale by.
    if (image.isEmpty() || bounds.isEmpty())
        return {};
    QSizeF size = image;
    switch (scaling) {
    case 1:
        return bounds;
    case 2:
        break;
    case 3:
        size = image.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    // Rule 0, and any unknown number, shrinks only when a side is too long: in bounds of 100 by
    // 100, a 200 by 50 picture becomes 100 by 25, while a 40 by 20 one keeps its size.
    default:
        if (image.width() > bounds.width() || image.height() > bounds.height())
            size = image.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    }
    QRectF rect(QPointF(0, 0), size);
    // Moving the centre keeps the size, so under rule 2 a picture larger than the bounds overhangs
    // equally on opposite sides.
    rect.moveCenter(bounds.center());
    return rect;
}

void ScaledImageView::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(targetRect(image_.size(), rect(), scaling_), image_);
}

// --- CloseButtonCell ---

CloseButtonCell::CloseButtonCell(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Neither a click nor Tab focuses the button; with this policy the ring appears only after an
    // explicit setFocus().
    setFocusPolicy(Qt::NoFocus);
}

void CloseButtonCell::setImage(const QImage& image)
{
    image_ = image;
    update();
}

void CloseButtonCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(rect());
    QPainterPath oval;
    oval.addEllipse(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setClipPath(oval);
    if (isDown())
        painter.setOpacity(0.7);
    painter.drawImage(frame, image_);
    // Painted after the picture, which would otherwise cover it. The oval clip still applies.
    if (hasFocus())
        paintFocusRing(painter, frame);
}

void CloseButtonCell::paintFocusRing(QPainter& painter, const QRectF& frame)
{
    // A light band along the inside of the oval with a dark line within it: it shows on the dark splash
    // and on a light end picture alike.
    constexpr qreal kBand = 3;
    constexpr qreal kLine = 1;
    // Undoes the 0.7 of a pressed button, so the ring keeps its full strength.
    painter.setOpacity(1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kFocusRingColor, kBand));
    // A pen straddles its path, so an inset of half its width, 1.5, makes the stroke cover 0 to 3
    // pixels from the edge.
    painter.drawEllipse(frame.adjusted(kBand / 2, kBand / 2, -kBand / 2, -kBand / 2));
    painter.setPen(QPen(kFocusRingInnerColor, kLine));
    // 3 + 0.5 = 3.5, so the dark line covers 3 to 4 pixels, directly inside the light band.
    const qreal inner = kBand + kLine / 2;
    painter.drawEllipse(frame.adjusted(inner, inner, -inner, -inner));
}

// --- ColoredButtonCell ---

ColoredButtonCell::ColoredButtonCell(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QColor ColoredButtonCell::bezelColor() const
{
    if (!isEnabled())
        return disabledColor;
    return isDown() ? highlightedColor : defaultColor;
}

QColor ColoredButtonCell::titleColor() const
{
    if (!isEnabled())
        return titleDisabledColor;
    return isDown() ? titleHighlightedColor : titleDefaultColor;
}

void ColoredButtonCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(rect());
    if (circle) {
        QPainterPath oval;
        oval.addEllipse(frame);
        painter.setClipPath(oval);
    }
    QPainterPath bezel;
    bezel.addRoundedRect(frame, cornerRadius, cornerRadius);
    // Filled even when a picture follows, so the state's colour shows through the picture's
    // transparent parts.
    painter.fillPath(bezel, bezelColor());

    // A checked button without a checkedImage falls back to image; the title is drawn only when
    // the chosen picture is null.
    const QImage& picture = isChecked() && !checkedImage.isNull() ? checkedImage : image;
    if (!picture.isNull()) {
        painter.drawImage(frame, picture);
        return;
    }
    painter.setPen(titleColor());
    painter.drawText(frame, Qt::AlignCenter, text());
}

// --- VideoFrameView ---

VideoFrameView::VideoFrameView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VideoFrameView::setFrame(const QImage& frame)
{
    frame_ = frame;
    update();
}

void VideoFrameView::clear()
{
    frame_ = QImage();
    update();
}

void VideoFrameView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Black first: it forms the bars beside a frame of another aspect, and is all that shows
    // without a frame.
    painter.fillRect(rect(), Qt::black);
    if (frame_.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Rule 3 also enlarges: a 160 by 90 frame in a 320 by 320 widget is drawn 320 by 180, 70
    // pixels below the top.
    painter.drawImage(ScaledImageView::targetRect(frame_.size(), rect(), 3), frame_);
}

}  // namespace brevalo
