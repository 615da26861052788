#pragma once

#include "shell/MusicPauseRule.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QMenu;

namespace wm {

class WindowController;

// Answers the application's life-cycle events: the end of launching, termination (the one save of the
// progress), the closing of the window (the program keeps running and the music pauses; without a tray
// icon the window is minimised instead), reopening (a second launch or the tray icon) and the dock menu
// (the tray's menu).
class AppDelegate : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool flActive READ flActive WRITE setFlActive)

public:
    AppDelegate();
    ~AppDelegate() override;

    [[nodiscard]] bool flActive() const { return music_.flActive; }
    void setFlActive(bool active) { music_.flActive = active; }
    // False while a splash screen is on screen; written by the window controller.
    bool splashIsNotShown = true;
    // The main window's controller; it registers itself when its window loads.
    QPointer<WindowController> windowController;
    // True while the tray icon shows, whose "Open" brings a closed window back; written by the tray icon.
    bool trayIconShown = false;

    virtual void applicationDidFinishLaunching();
    // Saves the progress; also the answer to the session's end, and at most one write per termination.
    virtual void applicationWillTerminate();
    // Runs inside the window's close: pauses the music; the program keeps running.
    virtual bool applicationShouldTerminateAfterLastWindowClosed();
    virtual bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // A new menu with "Open" while the window is not visible, owned by the caller; else null.
    [[nodiscard]] virtual QMenu* applicationDockMenu();

    virtual void musicOn();
    virtual void musicOff();
    virtual void showAppWindow();

protected:
    // Writes the progress store; every save of the delegate goes through here.
    virtual void writeProgress();

private:
    [[nodiscard]] bool windowIsVisible() const;

    MusicPauseRule music_;
    // What the last save wrote, so that a session end followed by a quit writes once.
    std::optional<std::pair<QMap<QString, QList<float>>, bool>> saved_;
};

}  // namespace wm
