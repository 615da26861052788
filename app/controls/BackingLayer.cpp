#include "controls/BackingLayer.h"

#include "controls/Painting.h"

#include <QPainter>
#include <QPainterPath>

namespace wm {

bool BackingLayer::setBackgroundColor(const QColor& color)
{
    if (!backed_)
        return false;
    background_ = color.isValid() ? std::optional<QColor>(color) : std::nullopt;
    return true;
}

bool BackingLayer::setCornerRadius(qreal radius)
{
    if (!backed_)
        return false;
    cornerRadius_ = radius;
    return true;
}

bool BackingLayer::setBorderWidth(qreal width)
{
    if (!backed_)
        return false;
    borderWidth_ = width;
    return true;
}

bool BackingLayer::setBorderColor(const QColor& color)
{
    if (!backed_)
        return false;
    borderColor_ = color;
    return true;
}

void BackingLayer::backWithCornerRadius(qreal radius)
{
    backed_ = true;
    cornerRadius_ = radius;
}

void BackingLayer::backWithBorderWidth(qreal width)
{
    backed_ = true;
    borderWidth_ = width;
}

void BackingLayer::backWithBorderColor(const QColor& color)
{
    backed_ = true;
    borderColor_ = color;
}

BackingLayer::Scope::Scope(QPainter& painter, const BackingLayer& layer, const QRectF& bounds)
    : painter_(painter), layer_(layer), bounds_(bounds)
{
    painter_.save();
    if (!layer_.backed_)
        return;
    painter_.setRenderHint(QPainter::Antialiasing);
    if (layer_.cornerRadius_ > 0)
        painter_.setClipPath(roundedPath(bounds_, layer_.cornerRadius_), Qt::IntersectClip);
    if (layer_.background_)
        painter_.fillRect(bounds_, *layer_.background_);
}

BackingLayer::Scope::~Scope()
{
    painter_.restore();
    if (!layer_.backed_ || layer_.borderWidth_ <= 0 || layer_.borderColor_.alpha() == 0)
        return;
    // The border lies inside the bounds, over everything the view drew.
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing);
    const qreal half = layer_.borderWidth_ / 2.0;
    const QRectF inner = bounds_.adjusted(half, half, -half, -half);
    painter_.setPen(QPen(layer_.borderColor_, layer_.borderWidth_));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(roundedPath(inner, qMax<qreal>(0, layer_.cornerRadius_ - half)));
    painter_.restore();
}

}  // namespace wm
