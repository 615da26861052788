#pragma once

#include "state/StateApp.h"

#include <QString>

namespace wm {

class TabViewController;
class ModeMenuScreen;
class ClassMenuScreen;
class TestScreen;

// The shared navigation state: which screen, mode, class and question the learner is on, and the screen
// controllers of the main content. Main thread only.
class QXData {
public:
    static QXData& shared();

    TabViewController* tabViewController = nullptr;
    ModeMenuScreen* menuViewController = nullptr;
    ClassMenuScreen* classMenuViewController = nullptr;
    TestScreen* levelsTestViewController = nullptr;
    QString levelName;
    qint64 numberOfClass = 0;
    qint64 numberQuestion = 0;
    QString recommendLevel;
    const QString firstTestID = QStringLiteral("FirstTest");

    [[nodiscard]] StateApp stateApp() const { return stateApp_; }
    // Posts "updateIconToolbar" on every assignment, also of the current value.
    void setStateApp(StateApp state);

    [[nodiscard]] QString grade(float percent) const;

private:
    QXData() = default;
    StateApp stateApp_ = StateApp::firstScene;
};

}  // namespace wm
