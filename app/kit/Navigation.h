#pragma once

#include <QString>

class QStackedWidget;

namespace wm {

class TabViewController;

// The content controller's tabs, in the order the storyboard adds their screens.
enum class ContentTab : int { classMenu = 0, test = 1, modeMenu = 2 };

// The pages of the mode menu screen.
enum class ModeMenuPage : int { welcome = 0, modeMenu = 1 };

// The moves between the screens. Each finds the screens in the shared state and skips one that is not
// published yet (or has gone). None plays a sound or sets the application state: the callers do, each
// at its own place in its order of effects.
namespace navigation {

// Selects `tab` in the content controller.
void showTab(ContentTab tab);
// Selects `tab` in `tabs`, a content controller not published yet.
void showTab(TabViewController* tabs, ContentTab tab);
// Turns the mode menu screen's `pages` to `page`.
void showPage(QStackedWidget* pages, ModeMenuPage page);
// The mode menu's tab, its mode menu page, and the menu refreshed.
void showModeMenu();
// The class menu's tab, laid out for `mode`.
void showClassMenu(const QString& mode);
// The test tab, with the placement test started.
void startPlacementTest();
// The test tab, with class `numberOfClass` of `mode` started.
void startClassTest(const QString& mode, qint64 numberOfClass);

}  // namespace navigation

}  // namespace wm
