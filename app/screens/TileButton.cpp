/*
 * Sizes and paints the button laid over a tile, and builds the parts that tiles share: labels,
 * bars, the row and the dark background. The button is a child of its tile and also filters the
 * tile's events, which is how it learns of a new size. The helpers keep no state of their own;
 * label colours live in each label's palette, so textColor reads back what setTextColor stored
 * there.
 */
#include "screens/TileButton.h"

#include "controls/AttributedString.h"
#include "controls/Painting.h"
#include "controls/ProgressBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace wm {

TileButton::TileButton(QWidget* tile) : CellButton(tile), ringRadius_(tile::kCornerRadius)
{
    setFlat(true);
    setBordered(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(tile->rect());
    tile->installEventFilter(this);
}

bool TileButton::eventFilter(QObject* watched, QEvent* event)
{
    // No layout manages the button, so it copies the tile's new rectangle itself. The event still
    // goes to the base class and is not swallowed here.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return CellButton::eventFilter(watched, event);
}

void TileButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // While pressed, the tile gets a white wash at alpha 24 of 255, roughly 9 percent, clipped to
    // the same rounded corners as the focus ring.
    if (isDown()) {
        painter.fillPath(roundedPath(QRectF(rect()), ringRadius_), QColor(255, 255, 255, 24));
    }
    if (hasFocus())
        drawFocusRing(painter, QRectF(rect()), ringRadius_, QColor(59, 153, 252));
}

namespace tile {

QLabel* label(QWidget* parent, const QString& objectName, const QString& fontName, qreal size, const QColor& color)
{
    auto* result = new QLabel(parent);
    result->setObjectName(objectName);
    result->setAlignment(Qt::AlignCenter);
    // When the font can't be had, the label simply keeps the one it was created with.
    if (const auto font = AttributedString::fontFromBundle(fontName, size))
        result->setFont(*font);
    setTextColor(result, color);
    return result;
}

void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

ProgressBar* bar(QWidget* parent, const QString& objectName, const QRect& geometry)
{
    auto* result = new ProgressBar(parent);
    result->setObjectName(objectName);
    result->setGeometry(geometry);
    result->setColor(QColor(74, 72, 86));
    // Half the height rounds the ends into semicircles: a bar 9 high gets a radius of 4.5, hence
    // the division by 2.0.
    result->setCornerRadius(geometry.height() / 2.0);
    return result;
}

QColor textColor(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

void layOutRow(QWidget* page, const QList<QWidget*>& tiles, const QList<QWidget*>& buttons, int spacing)
{
    auto* row = new QHBoxLayout(page);
    row->setSpacing(spacing);
    row->addStretch();
    for (QWidget* tile : tiles)
        row->addWidget(tile, 0, Qt::AlignVCenter);
    row->addStretch();
    // Links neighbours pairwise, so three buttons give the links 0-1 and 1-2; an empty list or a
    // single button gives none.
    for (qsizetype i = 1; i < buttons.size(); ++i)
        QWidget::setTabOrder(buttons[i - 1], buttons[i]);
}

void fillBackground(QWidget* screen)
{
    // A child widget doesn't paint its palette's Window colour unless auto-fill is on.
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, QColor(36, 34, 47));
    screen->setPalette(palette);
}

}  // namespace tile

}  // namespace wm
