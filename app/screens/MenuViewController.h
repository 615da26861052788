#pragma once

#include "controls/kit/Screens.h"
#include "controls/kit/ViewController.h"

class QStackedWidget;

namespace wm {

// The welcome scene and the mode menu: tab 2 of the main content.
class MenuViewController : public ViewController, public ModeMenuScreen {
    Q_OBJECT

public:
    explicit MenuViewController(QWidget* parent = nullptr);

    void setMenu() override;
    [[nodiscard]] QStackedWidget* tabView() const override { return tabView_; }

    // Observer of "startScene": the welcome scene when the store says so, else the mode menu.
    void startScene();

protected:
    void viewDidLoad() override;

private:
    QStackedWidget* tabView_;
};

}  // namespace wm
