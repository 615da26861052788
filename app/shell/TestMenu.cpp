/*
 * Holds the table of Test menu items and the rule for when each may run. Storyboard builds the
 * menu from the table; WindowController applies the rule when the menu opens and again when an
 * item is triggered. Titles tie these together, so a changed title must change in the table, in
 * the rule and in the controller's shortcut operations.
 */
#include "shell/TestMenu.h"

#include "state/DataCollection.h"

#include <QStringList>

namespace wm {

namespace {

const QString kNextClass = QStringLiteral("Next class");
const QString kRestartTest = QStringLiteral("Restart test");
const QString kBackToMenu = QStringLiteral("Back to menu");

}  // namespace

// The four answers must stay first and in order: WindowController::chooseAnswer takes the title
// for answer n from index n - 1.
const std::array<TestMenuItem, 8>& testMenuItems()
{
    static const std::array<TestMenuItem, 8> items{{
        {QStringLiteral("Choose answer 1"), QKeySequence(Qt::CTRL | Qt::Key_1), "shortcutChooseQuestion1"},
        {QStringLiteral("Choose answer 2"), QKeySequence(Qt::CTRL | Qt::Key_2), "shortcutChooseQuestion2"},
        {QStringLiteral("Choose answer 3"), QKeySequence(Qt::CTRL | Qt::Key_3), "shortcutChooseQuestion3"},
        {QStringLiteral("Choose answer 4"), QKeySequence(Qt::CTRL | Qt::Key_4), "shortcutChooseQuestion4"},
        {kNextClass, QKeySequence(Qt::CTRL | Qt::Key_N), "shortcutNextBtnAction"},
        {QStringLiteral("Skip question"), QKeySequence(Qt::CTRL | Qt::Key_S), "shortcutSkipAction"},
        {kBackToMenu, QKeySequence(Qt::CTRL | Qt::Key_B), "shortcutBackBtnAction"},
        {kRestartTest, QKeySequence(Qt::CTRL | Qt::Key_R), "shortcutRestartAction"},
    }};
    return items;
}

bool testMenuItemEnabled(const QString& title, const TestMenuContext& context)
{
    if (context.splashOnScreen)
        return false;
    // An action's text can carry mnemonic ampersands, so "&Skip question" is compared as "Skip
    // question".
    const QString plain = QString(title).remove(QLatin1Char('&'));
    static const QStringList answering{QStringLiteral("Choose answer 1"), QStringLiteral("Choose answer 2"),
                                       QStringLiteral("Choose answer 3"), QStringLiteral("Choose answer 4"),
                                       QStringLiteral("Skip question"),   kRestartTest};
    switch (context.state) {
    case StateApp::test:
        return answering.contains(plain) || plain == kBackToMenu;
    case StateApp::firstTest:
        // No way back to a class menu from the placement test: "FirstTest" has no classes.
        return answering.contains(plain);
    case StateApp::final:
        // A share equal to the pass mark is enough. In the last class, where numberClass equals
        // classesPerMode, there is no next one and the item stays off.
        if (plain == kNextClass)
            return context.percentRightAnswer >= course::passMark && context.numberClass < course::classesPerMode;
        return plain == kRestartTest;
    case StateApp::firstScene:
    case StateApp::menu:
    case StateApp::menuClass:
        return false;
    }
    return false;
}

QString hotkeyMessage(const QString& title)
{
    return QChar(0x0421) + QStringLiteral("licked hotkey '") + title + QLatin1Char('\'');
}

}  // namespace wm
