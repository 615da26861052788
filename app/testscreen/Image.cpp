/*
 * Paints a picture fitted and centred in the widget, inside a layer scope opened on the same
 * bounds. Changing the picture or the radius just stores it and asks for a repaint; the fit is
 * worked out anew on each paint.
 */
#include "testscreen/Image.h"

#include <QPainter>

namespace wm {

Image::Image(QWidget* parent) : QWidget(parent) {}

void Image::setImage(const QPixmap& image)
{
    image_ = image;
    update();
}

void Image::setCornerRadius(qreal radius)
{
    layer_.backWithCornerRadius(radius);
    update();
}

QRectF Image::fittedRect(const QSizeF& imageSize, const QRectF& bounds)
{
    if (imageSize.isEmpty() || bounds.isEmpty())
        return {};
    const QSizeF fitted = imageSize.scaled(bounds.size(), Qt::KeepAspectRatio);
    // A 200 x 100 picture in 100 x 100 bounds scales to 100 x 50 and starts at y = 25.
    return {bounds.left() + (bounds.width() - fitted.width()) / 2.0,
            bounds.top() + (bounds.height() - fitted.height()) / 2.0, fitted.width(), fitted.height()};
}

void Image::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    BackingLayer::Scope scope(painter, layer_, bounds);
    if (image_.isNull())
        return;
    const QSizeF size = QSizeF(image_.size()) / image_.devicePixelRatio();
    painter.drawPixmap(fittedRect(size, bounds), image_, QRectF(image_.rect()));
}

}  // namespace wm
