/*
 * Tells whether a widget's top-level window is shown, not minimized and exposed by the window
 * system; a null widget or missing native window gives false.
 */
#include "platform/WindowVisibility.h"

#include <QWidget>
#include <QWindow>

namespace platform {

bool windowCanBeSeen(const QWidget* widget)
{
    if (!widget)
        return false;
    const QWidget* window = widget->window();
    if (!window->isVisible() || window->isMinimized())
        return false;
    const QWindow* handle = window->windowHandle();
    return handle && handle->isExposed();
}

}  // namespace platform
