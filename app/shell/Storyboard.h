#pragma once

#include <QString>

class QMenu;

namespace wm {

class MainWindow;
class ViewController;
class WindowController;

// The program's interface, built in code: the main window with its toolbar and menus, the content
// controller "ContentVCMF" with its embedded tab controller (segue "TabViewController"), and the
// preferences "Preferences". Tests derive from it to hand in screens of their own.
class Storyboard {
public:
    virtual ~Storyboard() = default;

    // The program's storyboard.
    static Storyboard& main();

    // A new controller for the identifier, owned by the caller; null for an unknown identifier.
    [[nodiscard]] ViewController* instantiateController(const QString& identifier);

    // The main window of `controller`, owned by the caller, with the controller's toolbar outlets connected.
    [[nodiscard]] virtual MainWindow* instantiateWindow(WindowController& controller);

    // The main menu's items by title ("Wordmere", "Window"); null when the window has no such menu.
    [[nodiscard]] static QMenu* menuTitled(const MainWindow* window, const QString& title);

protected:
    // The screens of the tabs 0, 1 and 2 and the preferences, each a new controller.
    [[nodiscard]] virtual ViewController* makeClassMenu();
    [[nodiscard]] virtual ViewController* makeTestScreen();
    [[nodiscard]] virtual ViewController* makeModeMenu();
    [[nodiscard]] virtual ViewController* makePreferences();

private:
    [[nodiscard]] ViewController* makeContent();
};

}  // namespace wm
