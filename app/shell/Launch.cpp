/*
 * Brings the window up and ties the end of the program to the save. The window loads first because
 * that is when its controller registers with the delegate.
 */
#include "shell/Launch.h"

#include "shell/AppDelegate.h"
#include "shell/MainWindow.h"
#include "shell/WindowController.h"

#include <QApplication>
#include <QSessionManager>

namespace wm {

void launchApplication(AppDelegate& delegate, WindowController& windowController)
{
    windowController.windowDidLoad();
    delegate.applicationDidFinishLaunching();
    windowController.showWindow();

    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // Both signals can arrive in one shutdown; the delegate's comparison with its last save keeps
    // the second from writing again.
    QObject::connect(app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
    QObject::connect(app, &QGuiApplication::commitDataRequest, &delegate,
                     [&delegate](QSessionManager&) { delegate.applicationWillTerminate(); });
}

}  // namespace wm
