#pragma once

#include "state/StateApp.h"

#include <QKeySequence>
#include <QString>

#include <array>

namespace wm {

// One item of the Test menu: its title, its key and the window controller's operation it runs.
struct TestMenuItem {
    QString title;
    QKeySequence key;
    const char* operation;
};

// The Test menu's eight items in menu order. The keys use Ctrl because the typed-answer field usually
// has the focus: bare digits and letters belong to it.
[[nodiscard]] const std::array<TestMenuItem, 8>& testMenuItems();

// What the Test menu's validation looks at.
struct TestMenuContext {
    bool splashOnScreen = false;
    StateApp state = StateApp::firstScene;
    float percentRightAnswer = 0;
    qint64 numberClass = 0;
};

// Whether the Test menu item titled `title` (ampersands ignored) may run in `context`.
[[nodiscard]] bool testMenuItemEnabled(const QString& title, const TestMenuContext& context);

// The usage message of a Test menu item; it begins with a Cyrillic Es (U+0421), as the reports always have.
[[nodiscard]] QString hotkeyMessage(const QString& title);

}  // namespace wm
