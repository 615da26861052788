#pragma once

#include "shell/MusicPauseRule.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QMenu;
class QWidget;

namespace wm {

class AppDelegate;
class CellButton;
class MainViewController;
class MainWindow;
class Storyboard;
class toolbarButton;

// The controller of the main window: sets the window up once it has loaded (appearance, content, title
// header, progress, observers, toolbar), rebuilds the toolbar for each screen state, and pauses and
// resumes the music with the window and the application.
class WindowController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool flActive READ flActive WRITE setFlActive)

public:
    // Makes the window through `storyboard`; `appDelegate` is the application's delegate.
    explicit WindowController(AppDelegate* appDelegate, Storyboard& storyboard);
    ~WindowController() override;

    // The toolbar's mode buttons (tags 1 to 3) and command buttons, as the storyboard connected them.
    QPointer<CellButton> easyLevelBtn;
    QPointer<CellButton> mediumLevelBtn;
    QPointer<CellButton> hardLevelBtn;
    QPointer<toolbarButton> btn1;
    QPointer<toolbarButton> btn2;
    QPointer<toolbarButton> btn3;
    QPointer<toolbarButton> btn4;

    AppDelegate* const appDelegate;
    // btn1 to btn4, from window load on.
    QList<QPointer<toolbarButton>> btnArray;

    [[nodiscard]] bool flActive() const { return music_.flActive; }
    void setFlActive(bool active) { music_.flActive = active; }

    [[nodiscard]] MainWindow* window() const { return window_.get(); }
    [[nodiscard]] MainViewController* contentViewController() const;
    [[nodiscard]] Storyboard& storyboard() const { return storyboard_; }
    // The main menu's "Window" menu, or null.
    [[nodiscard]] QMenu* windowMenu() const;

    // The window-load sequence; runs once.
    void windowDidLoad();
    // Shows the window, brings it to the front and gives it the keyboard focus.
    void showWindow();

    virtual void musicOn();
    virtual void musicOff();
    // Keeps `view` covering `inMainView` exactly, now and whenever the parent resizes.
    virtual void maximazeView(QWidget* view, QWidget* inMainView);
    // Takes the highlight picture off the three mode buttons.
    virtual void cleenBackgraund();
    // Rebuilds the toolbar for the current screen state.
    virtual void updateIconToolbar();

private:
    void placeHeader();
    void observeNotifications();

    Storyboard& storyboard_;
    std::unique_ptr<MainWindow> window_;
    QPointer<MainViewController> content_;
    MusicPauseRule music_;
    bool loaded_ = false;
};

}  // namespace wm
