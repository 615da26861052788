/*
 * Draws one box of the sentence board, sizes it to its word and slides it between places.
 * Measuring and drawing go through the same title helper, so the width a tile gets matches the
 * text it paints. One position animation, owned by the widget, serves every slide. Keyboard
 * activation just emits a signal and leaves the move to the receiver.
 */
#include "testscreen/DragNDropView.h"

#include "controls/AttributedString.h"
#include "controls/FocusRing.h"
#include "controls/Painting.h"
#include "testscreen/Pictures.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace wm {

namespace {

const QString titleFont = QStringLiteral("Chalkboard");
constexpr qreal titleSize = 20;

AttributedText title(const QString& word, const QColor& color)
{
    return AttributedString::attributedString(word, titleSize, Qt::AlignHCenter, color, titleFont);
}

}  // namespace

DragNDropView::DragNDropView(QWidget* parent) : QWidget(parent), slide_(new QPropertyAnimation(this, "pos", this))
{
    slide_->setDuration(slideMs);
    slide_->setEasingCurve(QEasingCurve::InOutQuad);
    setFocusPolicy(Qt::TabFocus);
}

void DragNDropView::setIsFill(bool isFill)
{
    isFill_ = isFill;
    // A slot must not be a stop on the Tab round, so the focus policy follows the role.
    setFocusPolicy(isFill_ ? Qt::TabFocus : Qt::NoFocus);
}

void DragNDropView::setCornerRadius(qreal radius)
{
    cornerRadius_ = radius;
    update();
}

void DragNDropView::setString(const QString& string)
{
    string_ = string;
    resize(sizeFor(string_));
}

void DragNDropView::setStringColor(const QColor& color)
{
    stringColor_ = color;
    update();
}

void DragNDropView::setAlpha(qreal alpha)
{
    alpha_ = alpha;
    update();
}

QSize DragNDropView::sizeFor(const QString& word)
{
    const qreal measured = title(word, Qt::black).size().width();
    // A word measured at 40.3 gives 41 + 2 * 10 = 61 pixels; a measure of 0 gives 65.
    const int width = measured > 0 ? int(std::ceil(measured)) + 2 * padding : emptyWidth;
    return {width, tileHeight};
}

void DragNDropView::slideTo(QPoint origin)
{
    slide_->stop();
    // Starting from the present position lets a tile be sent elsewhere in mid-slide without a
    // jump.
    slide_->setStartValue(pos());
    slide_->setEndValue(origin);
    slide_->start();
}

void DragNDropView::stopSliding()
{
    slide_->stop();
}

bool DragNDropView::isSliding() const
{
    return slide_->state() == QAbstractAnimation::Running;
}

void DragNDropView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(alpha_);
    painter.setClipPath(roundedPath(QRectF(rect()), cornerRadius_));
    const QPixmap picture = pictureNamed(isFill_ ? QStringLiteral("dnd_fill") : QStringLiteral("dnd_stroke"));
    if (!picture.isNull())
        painter.drawPixmap(rect(), picture);
    drawTitle(painter);
    if (hasFocus())
        paintFocusRing(painter, QRectF(rect()), cornerRadius_);
}

void DragNDropView::keyPressEvent(QKeyEvent* event)
{
    // The keypad's Enter arrives with KeypadModifier set, so that one is masked out; Ctrl+Return
    // still counts as modified and goes on to QWidget.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain) {
            if (!event->isAutoRepeat())
                emit activated();
            // Repeats of a held key are accepted too, though they emit nothing, so they do not
            // travel on to the parent.
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void DragNDropView::drawTitle(QPainter& painter)
{
    const QRectF band(padding, 0, width() - 2 * padding, height());
    title(string_, stringColor_).draw(painter, band, font(), stringColor_);
}

}  // namespace wm
