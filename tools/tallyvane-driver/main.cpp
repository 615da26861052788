// Drives the analytics library the way the program does, for people and scripts:
//   tallyvane-driver --url URL log N [--wait S]   log N events, close the session, wait for its upload
//   tallyvane-driver --url URL resend --wait S     start (first resend pass) and run S seconds
// It runs under its own name, so its store and settings are its own ($XDG_DATA_HOME and $XDG_CONFIG_HOME
// under "tallyvane-driver").
#include "VQAnalyticsConfig.h"
#include "VQAnalyticsCoreDataManager.h"
#include "VQSessionManager.h"
#include <platform/NotificationCenter.h>
#include <platform/SignalQuit.h>
#include <tallyvane/Tallyvane.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tallyvane-driver"));
    VQAnalyticsCoreDataManager::setStoreFolderName(QStringLiteral("tallyvane-driver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Drives the analytics library: log events and upload them, or resend."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("url"), QStringLiteral("Upload endpoint (https, or http to this machine)."),
                      QStringLiteral("URL")});
    parser.addOption({QStringLiteral("wait"), QStringLiteral("Seconds to keep running (default 10)."),
                      QStringLiteral("S"), QStringLiteral("10")});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("log N | resend"));
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    const QString command = args.value(0);
    bool waitOk = false;
    const double waitSeconds = parser.value(QStringLiteral("wait")).toDouble(&waitOk);
    bool countOk = false;
    const int count = args.value(1).toInt(&countOk);
    if (!waitOk || waitSeconds < 0 ||
        !((command == u"log" && countOk && count >= 0 && args.size() == 2) ||
          (command == u"resend" && args.size() == 1))) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }
    if (parser.isSet(QStringLiteral("url")))
        VQAnalyticsConfig::sharedConfig().setUrl(parser.value(QStringLiteral("url")));

    platform::installQuitOnSignals();
    QTimer::singleShot(int(waitSeconds * 1000), &app, [] {
        std::puts("tallyvane-driver: time is up");
        QCoreApplication::quit();
    });

    VQSessionManager& manager = VQSessionManager::sharedManager();
    if (command == u"log") {
        QObject::connect(&manager, &VQSessionManager::closedSessionUploadFinished, &app,
                         [](const QString& session, bool sent) {
                             std::printf("tallyvane-driver: session %s %s\n", qPrintable(session),
                                         sent ? "uploaded" : "not uploaded");
                             QCoreApplication::quit();
                         });
    }
    Tallyvane::startSession();
    if (command == u"log") {
        for (int i = 0; i < count; ++i)
            Tallyvane::logEvent(QStringLiteral("driver event %1").arg(i));
        // Close the session as a lost key window does; that starts its upload.
        platform::NotificationCenter::defaultCenter().post(QLatin1String(NSWindowDidResignKeyNotification));
    }
    return app.exec();
}
