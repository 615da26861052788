#pragma once

#include "kit/ViewController.h"

#include <platform/NotificationCenter.h>

#include <QPointer>
#include <QString>

class QVBoxLayout;

namespace wm {

class ClassMenuScreen;
class LayoutConstraint;
class ModeMenuScreen;
class TabViewController;
class TestScreen;

// A storyboard segue as the source controller sees it before it is performed.
struct StoryboardSegue {
    QString identifier;
    ViewController* destinationController = nullptr;
};

// The main window's content: the tab controller of the three screens, with room below it for the banner.
// It publishes the tab controller and the screens in QXData and routes the screens' navigation
// notifications to the screen that acts.
class MainViewController : public ViewController {
    Q_OBJECT

public:
    explicit MainViewController(QWidget* parent = nullptr);
    ~MainViewController() override;

    // The spacing between the bottom of the tabs and the bottom of the content: the room for the banner.
    QPointer<LayoutConstraint> bottomConstraint;

    // Called by the storyboard before a segue of this scene is performed.
    virtual void prepare(const StoryboardSegue& segue, QObject* sender);
    // Places an embedded controller's view above the bottom spacing.
    void embed(ViewController* controller);

    virtual void updateConstraint(const platform::Notification& notification);
    virtual void selectLevel();
    virtual void setRecommendLevel();
    virtual void startTest();

protected:
    void viewDidLoad() override;

private:
    // Stores the tab controller's screens that exist in QXData.
    void publishScreens();

    QVBoxLayout* layout_;
    bool screensPublished_ = false;
    // What this controller stored in QXData, cleared there when it goes.
    TabViewController* publishedTabs_ = nullptr;
    ClassMenuScreen* publishedClassMenu_ = nullptr;
    TestScreen* publishedTestScreen_ = nullptr;
    ModeMenuScreen* publishedModeMenu_ = nullptr;
};

}  // namespace wm
