#include "ShellTestSupport.h"

#include "shell/MainWindow.h"
#include "shell/ShellServices.h"
#include "state/QXData.h"

#include <platform/NotificationCenter.h>

#include <QFileInfo>
#include <QVBoxLayout>

namespace wm {

QStringList& eventLog()
{
    static QStringList log;
    return log;
}

void logEvent(const QString& entry)
{
    eventLog().append(entry);
}

void RecordingClassMenu::setMenuLevel(const QString& nameLevel)
{
    logEvent(QStringLiteral("setMenuLevel ") + nameLevel);
}

void RecordingTestScreen::startTest(const QString& name, qint64 numberOfClass)
{
    logEvent(QStringLiteral("startTest %1 %2").arg(name).arg(numberOfClass));
    auto& data = QXData::shared();
    data.levelName = name;
    if (name != data.firstTestID)
        data.setStateApp(StateApp::test);
}

RecordingModeMenu::RecordingModeMenu() : tabView_(new QStackedWidget(this))
{
    tabView_->addWidget(new QWidget);
    tabView_->addWidget(new QWidget);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabView_);
}

void RecordingModeMenu::viewDidLoad()
{
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("startScene"), [](const platform::Notification&) { logEvent("startScene heard"); });
}

MainWindow* RecordingStoryboard::instantiateWindow(WindowController& controller)
{
    MainWindow* window = Storyboard::instantiateWindow(controller);
    if (adjustWindow)
        adjustWindow(window);
    return window;
}

std::unique_ptr<AudioPlayer> LoggingAudioBackend::openFile(const QString& path, AudioUse use, QString* error)
{
    logEvent(QStringLiteral("play ") + QFileInfo(path).fileName());
    return FakeAudioBackend::openFile(path, use, error);
}

std::shared_ptr<LoggingAudioBackend> LoggingAudioBackend::install()
{
    auto backend = std::make_shared<LoggingAudioBackend>();
    AudioBackend::setCurrent(backend);
    return backend;
}

FakeServices& FakeServices::install()
{
    static FakeServices fake;
    auto& services = ShellServices::current();
    services.isShowSplashScreen = [] { return fake.splashOnScreen; };
    services.startUsageReporter = [] { logEvent("usage reporter started"); };
    services.startAnalyticsSession = [] { logEvent("analytics session started"); };
    return fake;
}

QString stateName()
{
    static const char* const names[] = {"firstScene", "firstTest", "menu", "menuClass", "test", "final"};
    return QString::fromLatin1(names[int(QXData::shared().stateApp())]);
}

void logToolbarPosts(QObject* owner)
{
    platform::NotificationCenter::defaultCenter().addObserver(
        owner, QStringLiteral("updateIconToolbar"),
        [](const platform::Notification&) { logEvent(QStringLiteral("toolbar ") + stateName()); });
}

}  // namespace wm
