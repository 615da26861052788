#pragma once

#include "shell/MusicPauseRule.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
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
// header, progress, observers, toolbar), rebuilds the toolbar for each screen state, carries the
// toolbar's and the Test menu's actions, and pauses and resumes the music with the window and the
// application.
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
    // The main menu's "Test" menu, or null.
    [[nodiscard]] QMenu* testMenu() const;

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
    // Asks Brevalo for a splash screen once class 1 of the current mode has a result; runs first in every
    // rebuild.
    virtual void showBanner();
    // Registers the window for Brevalo's banner and splash screens and gives the splash screen its look;
    // the last step of the window load.
    virtual void loadBanner();
    // Gives the mode button of the current mode its highlight picture.
    virtual void setShowMenu();

    // The operation a command button runs when clicked; empty while it has none.
    [[nodiscard]] QByteArray actionOf(const toolbarButton* button) const;

    // Whether a Test menu item may run now, decided by its title alone.
    [[nodiscard]] virtual bool validateMenuItem(const QAction* item) const;

public slots:
    // While a splash screen is on screen the music is paused and the toolbar disabled.
    virtual void splashScreenDidShow();
    virtual void splashScreenDidClose();
    // Enables or disables all seven toolbar buttons, hidden ones too, and tells the delegate.
    virtual void enabledToolbar(bool enabled);
    // Tells the content controller whether the banner is below it.
    virtual void updateConstraint(bool banner);

    // The toolbar's actions. Each plays "tap" first.
    virtual void setMenu();
    virtual void setPreferences();
    virtual void setFirstTest();
    virtual void setResetLevel();
    virtual void setRestartTest();
    virtual void setRestartTestInFinal();
    virtual void setSkipQuestion();
    virtual void setBackToLevel();
    // The mode buttons' actions; the mode follows the sender's tag, whichever button runs them.
    virtual void easyToolbarAction(QObject* sender);
    virtual void mediumToolbarAction(QObject* sender);
    virtual void hardToolbarAction(QObject* sender);
    virtual void seelectLevelToolbar(QObject* sender);

    // The Test menu's actions; each does nothing while its item does not validate.
    virtual void shortcutChooseQuestion1(QObject* sender);
    virtual void shortcutChooseQuestion2(QObject* sender);
    virtual void shortcutChooseQuestion3(QObject* sender);
    virtual void shortcutChooseQuestion4(QObject* sender);
    virtual void shortcutNextBtnAction(QObject* sender);
    virtual void shortcutSkipAction(QObject* sender);
    virtual void shortcutBackBtnAction(QObject* sender);
    virtual void shortcutRestartAction(QObject* sender);

private:
    void placeHeader();
    void observeNotifications();
    void watchTestMenu();
    // Gives `button` the operation `action` to run when clicked; an empty name takes its action away.
    void setAction(toolbarButton* button, const QByteArray& action);
    // Zeros the current mode's results once the reset sheet is answered with OK.
    void resetCurrentMode();
    [[nodiscard]] bool itemEnabled(const QString& title) const;
    // Runs a Test menu item's step when the item validates, and reports it when the step says it acted.
    bool runHotkey(const QString& title, const std::function<bool()>& step);
    void chooseAnswer(int number);

    Storyboard& storyboard_;
    std::unique_ptr<MainWindow> window_;
    QPointer<MainViewController> content_;
    MusicPauseRule music_;
    bool loaded_ = false;
    QHash<const toolbarButton*, QByteArray> actionNames_;
    QHash<const toolbarButton*, QMetaObject::Connection> actionConnections_;
};

}  // namespace wm
