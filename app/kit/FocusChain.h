#pragma once

#include <QList>

class QWidget;

namespace wm {

// The controls Tab walks through in `window`: region after region (the screen first, then the toolbar),
// each region's controls in the window's tab order. Only controls that take the focus by Tab and are
// shown and enabled count.
[[nodiscard]] QList<QWidget*> tabChain(const QWidget* window, const QList<QWidget*>& regions);

// Moves the focus one step along `chain` from the control holding it, forwards or backwards, coming round
// at either end; from outside the chain it goes to its first (last) control. Answers false, doing nothing,
// for an empty chain.
bool moveFocusAlong(const QList<QWidget*>& chain, QWidget* current, bool next);

}  // namespace wm
