#include "state/DataCollection.h"

#include <platform/Bundle.h>
#include <platform/SignalQuit.h>

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QKeySequence>
#include <QMainWindow>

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

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wordmere"));
    QApplication::setApplicationDisplayName(QStringLiteral("Wordmere"));
    QApplication::setApplicationVersion(platform::Bundle::main().shortVersion());

    platform::installQuitOnSignals();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Wordmere"));
    window.resize(1000, 700);
    auto* quit = new QAction(QStringLiteral("Quit Wordmere"), &window);
    quit->setShortcut(QKeySequence::Quit);
    quit->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QAction::triggered, &app, &QCoreApplication::quit);
    window.addAction(quit);

    DataCollection::instance().load();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { DataCollection::instance().save(); });

    window.show();
    return app.exec();
}
