#pragma once

#include <QPalette>

class QWidget;

namespace wm {

// The dark appearance of the program's windows (the main window and the preferences).
[[nodiscard]] QPalette vibrantDarkPalette();

// Keeps `view` on the four edges of `parent` as `parent` is resized; the pin goes with the view.
void pinToParentEdges(QWidget* view, QWidget* parent);

}  // namespace wm
