#include "controls/CellButton.h"

#include "controls/ButtonCell.h"
#include "controls/FocusRing.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

namespace wm {

CellButton::CellButton(QWidget* parent) : QPushButton(parent), cell_(new ButtonCell(this)) {}

void CellButton::setImage(const QPixmap& image)
{
    image_ = image;
    update();
}

QSizeF CellButton::imageSize() const
{
    if (image_.isNull())
        return {0, 0};
    return QSizeF(image_.size()) / image_.devicePixelRatio();
}

void CellButton::setImagePosition(ImagePosition position)
{
    if (imagePosition_ == position)
        return;
    imagePosition_ = position;
    update();
}

void CellButton::setBordered(bool bordered)
{
    bordered_ = bordered;
    setFlat(!bordered);
    update();
}

void CellButton::setTitle(const QString& title)
{
    setAttributedTitle(AttributedText(title));
}

void CellButton::setAttributedTitle(const AttributedText& title)
{
    title_ = title;
    QAbstractButton::setText(title.string());
    update();
}

qreal CellButton::attributedTitleWidth() const
{
    return title_.size(font()).width();
}

void CellButton::setCell(ButtonCell* cell)
{
    if (!cell || cell == cell_)
        return;
    delete cell_;
    cell_ = cell;
    cell_->setParent(this);
    update();
}

QSize CellButton::sizeHint() const
{
    const QSizeF image = imageSize();
    const QSizeF title = title_.size(font());
    qreal width = 0;
    switch (imagePosition_) {
    case ImagePosition::noImage:
        width = title.width();
        break;
    case ImagePosition::imageOnly:
        width = image.width();
        break;
    case ImagePosition::imageOverlaps:
        width = qMax(image.width(), title.width());
        break;
    default:
        width = image.width() + title.width();
        break;
    }
    return {qCeil(width) + 20, qCeil(qMax(image.height(), title.height())) + 8};
}

void CellButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    {
        BackingLayer::Scope scope(painter, layer_, QRectF(rect()));
        drawFace(painter, event->rect());
    }
    if (hasFocus())
        paintFocusRing(painter, QRectF(rect()), cell_->focusRingRadius(this));
}

void CellButton::drawFace(QPainter& painter, const QRect&)
{
    cell_->drawWithFrame(painter, QRectF(rect()), this);
}

}  // namespace wm
