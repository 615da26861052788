#include "controls/ButtonCell.h"

#include "controls/CellButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace wm {

ButtonCell::ButtonCell(QObject* parent) : QObject(parent) {}

void ButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, CellButton* view)
{
    drawBezel(painter, frame, view);
    drawImage(painter, frame, view);
    if (view->imagePosition() != CellButton::ImagePosition::imageOnly)
        drawTitle(painter, view->attributedTitle(), titleRect(frame, view), view);
}

void ButtonCell::drawBezel(QPainter& painter, const QRectF& frame, CellButton* view)
{
    if (!view->isBordered() && !view->isDown())
        return;
    QStyleOptionButton option;
    option.initFrom(view);
    option.rect = frame.toAlignedRect();
    if (view->isDown())
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    if (!view->isBordered())
        option.features |= QStyleOptionButton::Flat;
    view->style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, view);
}

void ButtonCell::drawImage(QPainter& painter, const QRectF& frame, CellButton* view)
{
    if (view->image().isNull() || view->imagePosition() == CellButton::ImagePosition::noImage)
        return;
    painter.drawPixmap(imageRect(frame, view), view->image(), QRectF(view->image().rect()));
}

QRectF ButtonCell::drawTitle(QPainter& painter, const AttributedText& title, const QRectF& frame, CellButton* view)
{
    const QColor fallback =
        backgroundStyle_ == BackgroundStyle::dark ? QColor(Qt::white) : view->palette().color(QPalette::ButtonText);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF drawn = title.draw(painter, frame, view->font(), fallback);
    painter.restore();
    return drawn;
}

// The image and the title side by side form one group centred in the frame.
qreal ButtonCell::focusRingRadius(const CellButton* view) const
{
    return view->layer().cornerRadius();
}

QRectF ButtonCell::imageRect(const QRectF& frame, const CellButton* view) const
{
    const QSizeF image = view->imageSize();
    const qreal titleWidth = view->attributedTitleWidth();
    const qreal top = frame.top() + (frame.height() - image.height()) / 2.0;
    switch (view->imagePosition()) {
    case CellButton::ImagePosition::noImage:
        return {};
    case CellButton::ImagePosition::imageOnly:
    case CellButton::ImagePosition::imageOverlaps:
        return {frame.left() + (frame.width() - image.width()) / 2.0, top, image.width(), image.height()};
    case CellButton::ImagePosition::imageLeft: {
        const qreal left = frame.left() + (frame.width() - image.width() - titleWidth) / 2.0;
        return {left, top, image.width(), image.height()};
    }
    case CellButton::ImagePosition::imageRight: {
        const qreal left = frame.left() + (frame.width() - image.width() - titleWidth) / 2.0 + titleWidth;
        return {left, top, image.width(), image.height()};
    }
    }
    return {};
}

QRectF ButtonCell::titleRect(const QRectF& frame, const CellButton* view) const
{
    const qreal imageWidth = view->imageSize().width();
    const qreal titleWidth = view->attributedTitleWidth();
    const qreal groupLeft = frame.left() + (frame.width() - imageWidth - titleWidth) / 2.0;
    switch (view->imagePosition()) {
    case CellButton::ImagePosition::imageLeft:
        return {groupLeft + imageWidth, frame.top(), titleWidth, frame.height()};
    case CellButton::ImagePosition::imageRight:
        return {groupLeft, frame.top(), titleWidth, frame.height()};
    default:
        return frame;
    }
}

}  // namespace wm
