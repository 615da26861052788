#pragma once

#include <QColor>
#include <QLayout>
#include <QPalette>

class QWidget;

namespace wm {

// The light ink of the dark appearance: its text, the tiles' titles and figures, the focus rings.
inline const QColor kLightInk(236, 234, 242);

// The dark appearance of the program's windows (the main window and the preferences).
[[nodiscard]] QPalette vibrantDarkPalette();

// `layout` with no margins and no spacing, as every container of the windows lays out its views.
template <typename Layout> Layout* withoutMargins(Layout* layout)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Keeps `view` on the four edges of `parent` as `parent` is resized; the pin goes with the view.
void pinToParentEdges(QWidget* view, QWidget* parent);

}  // namespace wm
