#pragma once

#include "kit/Screens.h"
#include "kit/ViewController.h"

class QStackedWidget;

namespace wm {

class LevelView;
class colorButton;

// The welcome scene and the mode menu: tab 2 of the main content. Page 0 offers the placement test or
// skipping it; page 1 shows the three modes with their average progress.
class MenuViewController : public ViewController, public ModeMenuScreen {
    Q_OBJECT

public:
    explicit MenuViewController(QWidget* parent = nullptr);

    LevelView* easyLevel;
    LevelView* mediumLevel;
    LevelView* hardLevel;
    colorButton* startFirstTest;
    colorButton* skipBtn;

    // Shows every mode tile again with the current progress.
    void setMenu() override;
    [[nodiscard]] QStackedWidget* tabView() const override { return tabView_; }

    // Observer of "startScene": the welcome scene when the store says so, else the mode menu, filled and
    // in its own state.
    void startScene();

    // The actions; the mode menu's buttons name their mode by tag (1 "Easy", 2 "Medium", 3 "Hard").
    void skipAction(QObject* sender);
    void startFirstTestAction(QObject* sender);
    void selectLevelAction(QObject* sender);

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;

private:
    QWidget* makeWelcomePage();
    QWidget* makeModePage();
    colorButton* makeWelcomeButton(QWidget* page, const QString& objectName, const QColor& face);
    // The first button of the page on screen takes the focus.
    void focusFirstButton();

    QStackedWidget* tabView_;
};

}  // namespace wm
