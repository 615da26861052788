#include "shell/DataCollection.h"

#include <platform/Bundle.h>
#include <platform/SignalQuit.h>

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QKeySequence>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wordmere"));
    QApplication::setApplicationDisplayName(QStringLiteral("Wordmere"));
    QApplication::setApplicationVersion(platform::Bundle::main().shortVersion());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Wordmere teaches English through short graded tests."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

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
