#pragma once

#include "controls/CellButton.h"

#include <QList>

class QLabel;

namespace wm {

class ProgressBar;

// The button of a mode or class tile: it covers the whole tile, draws nothing but a ring while it has
// the focus, and takes the tile's clicks, Space and Return.
class TileButton : public CellButton {
    Q_OBJECT

public:
    // Covers `tile` and follows its size.
    explicit TileButton(QWidget* tile);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qreal ringRadius_;
};

// Tile helpers shared by the mode and class tiles.
namespace tile {

// The corner radius of the tiles' panels.
inline constexpr qreal kCornerRadius = 14;

// A label in a resource font, centred, in `color`; the font falls back to the system's.
[[nodiscard]] QLabel* label(QWidget* parent, const QString& objectName, const QString& fontName, qreal size,
                            const QColor& color);
void setTextColor(QLabel* label, const QColor& color);
// A tile's bar: a rounded track at `geometry`.
[[nodiscard]] ProgressBar* bar(QWidget* parent, const QString& objectName, const QRect& geometry);
[[nodiscard]] QColor textColor(const QLabel* label);

// Lays the tiles out in one row centred in `page`, `spacing` apart, and lets Tab walk their buttons in
// that order.
void layOutRow(QWidget* page, const QList<QWidget*>& tiles, const QList<QWidget*>& buttons, int spacing);

// The dark ground of the menu screens.
void fillBackground(QWidget* screen);

}  // namespace tile

}  // namespace wm
