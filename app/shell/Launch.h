#pragma once

namespace wm {

class AppDelegate;
class WindowController;

// The program's start once the application object, the platform's notifications and the delegate
// exist: the window loads, launching finishes, the window comes to the front; quitting, a signal and the
// end of the desktop session all reach the delegate's one save.
void launchApplication(AppDelegate& delegate, WindowController& windowController);

}  // namespace wm
