#pragma once

class QWidget;

namespace platform {

// Whether the window holding `widget` is on screen: shown, not minimised, and mapped by the window system
// (a window is exposed some time after it is shown, and no longer while the window manager has it unmapped).
// Every part of the program and its libraries that asks whether a window can be seen asks this.
[[nodiscard]] bool windowCanBeSeen(const QWidget* widget);

}  // namespace platform
