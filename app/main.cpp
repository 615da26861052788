#include "audio/QtAudioBackend.h"
#include "shell/AppDelegate.h"
#include "shell/Launch.h"
#include "shell/MainWindow.h"
#include "shell/SaveFailureNotice.h"
#include "shell/SingleInstance.h"
#include "shell/Storyboard.h"
#include "shell/TrayIcon.h"
#include "shell/WindowController.h"

#include <platform/Bundle.h>
#include <platform/CursorBlink.h>
#include <platform/Defaults.h>
#include <platform/FirstFrame.h>
#include <platform/SignalQuit.h>
#include <platform/WindowNotifications.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QStyleFactory>

using namespace wm;

namespace {

// --help and --version answer without a display, so they are handled before the GUI starts.
void handleCommandLine(int argc, char* argv[])
{
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Wordmere"));
    QCoreApplication::setApplicationVersion(platform::Bundle::main().shortVersion());
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Wordmere teaches English through short graded tests."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(core);  // exits after printing help or version, or on an unknown option
}

bool asksForCommandLineOnly(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith('-') && arg != "-platform" && arg != "-display" && arg != "-geometry" && arg != "-style" &&
            !arg.startsWith("-qwindow") && !arg.startsWith("-reverse"))
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (asksForCommandLineOnly(argc, argv))
        handleCommandLine(argc, argv);

    QtAudioBackend::selectMediaBackend();
    // The menus live in the window: no desktop-wide menu bar is looked for (a D-Bus call before the first frame).
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wordmere"));
    QApplication::setApplicationDisplayName(QStringLiteral("Wordmere"));
    QApplication::setApplicationVersion(platform::Bundle::main().shortVersion());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // A second start hands over to the running program, or steps aside, before it reads or writes any
    // settings: only the copy that holds the settings file's lock writes it.
    SingleInstance instance(platform::Defaults::standardFilePath());
    // A copy that runs without the lock never writes the settings file; its saves fail and say why.
    if (!instance.claim())
        return 0;

    // The window comes first; the music's player is made, and the analytics store opened, once it has
    // been painted.
    QtAudioBackend::holdMediaPlayersUntilFirstFrame();
    platform::FirstFrame::hold();
    platform::restCursorBlinkWhenIdle();
    platform::installQuitOnSignals();
    platform::installWindowNotifications();
    QApplication::setQuitOnLastWindowClosed(false);

    AppDelegate delegate;
    WindowController windowController(&delegate, Storyboard::main());
    SaveFailureNotice saveFailureNotice(platform::Defaults::standard(), [&windowController] {
        return static_cast<QWidget*>(windowController.window());
    });
    launchApplication(delegate, windowController);

    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate,
                     [&delegate] { delegate.applicationShouldHandleReopen(true); });
    TrayIcon tray(delegate);
    const int code = app.exec();
    // The last save happens while the lock is still held.
    platform::Defaults::standard().synchronize();
    return code;
}
