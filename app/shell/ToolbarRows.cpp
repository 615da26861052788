/*
 * Describes as plain data which command buttons a program state needs.
 * WindowController::updateIconToolbar applies the result to btn1 to btn4 and calls the actions by
 * name, so each action string must match an operation of the controller that takes no arguments.
 */
#include "shell/ToolbarRows.h"

#include <QStringList>

namespace wm {

namespace {

ToolbarCommand preferences()
{
    return {0, QStringLiteral("preferences"), QString(), "setPreferences"};
}

ToolbarCommand menu(int button)
{
    return {button, QStringLiteral("menu"), QStringLiteral("MENU"), "setMenu"};
}

ToolbarCommand restart(const char* action)
{
    return {1, QStringLiteral("restart"), QStringLiteral("RESTART"), action};
}

// The text is the mode's own name, so the button says where it leads.
ToolbarCommand back(int button, const QString& levelName)
{
    return {button, QStringLiteral("back"), levelName, "setBackToLevel"};
}

}  // namespace

// For StateApp::test with the level "Easy", buttons 0 to 3 become MENU, RESTART, SKIP and Easy. In
// StateApp::final there is no SKIP, so the way back moves up to button 2 and forms a second group.
QList<QList<ToolbarCommand>> toolbarCommands(StateApp state, const QString& levelName, const QString& firstTestID)
{
    const ToolbarCommand skip{2, QStringLiteral("skip"), QStringLiteral("SKIP"), "setSkipQuestion"};
    switch (state) {
    case StateApp::firstScene:
        return {{preferences()}};
    case StateApp::firstTest:
        return {{menu(0), restart("setRestartTest"), skip}};
    case StateApp::menu:
        return {{preferences(), {1, QStringLiteral("firstTest"), QStringLiteral("TEST"), "setFirstTest"}}};
    case StateApp::menuClass:
        return {{preferences(), menu(1), {2, QStringLiteral("reset"), QStringLiteral("RESET"), "setResetLevel"}}};
    case StateApp::test:
        return {{menu(0), restart("setRestartTest"), skip, back(3, levelName)}};
    case StateApp::final: {
        QList<QList<ToolbarCommand>> groups{{menu(0), restart("setRestartTestInFinal")}};
        // After the placement test there is no class menu to go back to.
        if (levelName != firstTestID)
            groups.append({back(2, levelName)});
        return groups;
    }
    }
    return {};
}

// updateIconToolbar loads the pictures in this list and no others. A command whose picture is
// missing here would get an empty pixmap.
const QStringList& toolbarPictureNames()
{
    static const QStringList names{
        QStringLiteral("preferences"), QStringLiteral("menu"), QStringLiteral("firstTest"), QStringLiteral("reset"),
        QStringLiteral("restart"),     QStringLiteral("skip"), QStringLiteral("back")};
    return names;
}

}  // namespace wm
