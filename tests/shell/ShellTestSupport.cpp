#include "ShellTestSupport.h"

#include "shell/MainWindow.h"
#include "shell/ShellServices.h"
#include "state/QXData.h"

#include <platform/NotificationCenter.h>

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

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
    // The mode name is stored for every test, but the state moves to `test` only when the name
    // differs from `firstTestID`; the first test leaves the state as it was.
    auto& data = QXData::shared();
    data.levelName = name;
    if (name != data.firstTestID)
        data.setStateApp(StateApp::test);
}

RecordingModeMenu::RecordingModeMenu() : tabView_(new QStackedWidget(this))
{
    // Two empty pages give the stack valid indexes 0 and 1.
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
    // The base class builds the window first, so `adjustWindow` sees it before the caller does; an
    // empty function is skipped.
    MainWindow* window = Storyboard::instantiateWindow(controller);
    if (adjustWindow)
        adjustWindow(window);
    return window;
}

std::unique_ptr<AudioPlayer> LoggingAudioBackend::openFile(const QString& path, AudioUse use, QString* error)
{
    // Logged before the open, so an attempt that fails is in the log too.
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
    // Static because the callbacks use it long after this call returns. A second install sets the
    // callbacks again but keeps the flag and the calls recorded so far.
    static FakeServices fake;
    auto& services = ShellServices::current();
    services.isShowSplashScreen = [] { return fake.splashOnScreen; };
    services.startUsageReporter = [] { logEvent("usage reporter started"); };
    services.startAnalyticsSession = [] { logEvent("analytics session started"); };
    // The callbacks below capture these helpers by value, since the locals are gone by the time a
    // service is called.
    const auto record = [](const QString& call) { fake.promoCalls.append(call); };
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    const auto color = [](const QColor& c) {
        // Opaque red gives "255,0,0,255".
        return QStringLiteral("%1,%2,%3,%4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    };
    const auto window = [](QWidget* w) { return w ? w->objectName() : QStringLiteral("null"); };
    services.addBannerForWindow = [=](QWidget* w) { record("addBannerForWindow " + window(w)); };
    services.setDefaultVideoName = [=](const QString& name, const QString& appId) {
        record("setDefaultVideoName " + name + " | " + appId);
    };
    services.addSplashScreenToWindow = [=](QWidget* w) {
        record("addSplashScreenToWindow " + window(w));
        return true;
    };
    services.setSplashScreenBackgroundImage = [=](const QImage& image) {
        record(QStringLiteral("setSplashScreenBackgroundImage %1x%2").arg(image.width()).arg(image.height()));
    };
    services.setSplashScreenHiddenBackgroundImageBeforeVideo = [=](bool on) {
        record("setSplashScreenHiddenBackgroundImageBeforeVideo " + flag(on));
    };
    services.setSplashScreenHiddenIconAfterVideo = [=](bool on) {
        record("setSplashScreenHiddenIconAfterVideo " + flag(on));
    };
    services.setSplashScreenBackgroundColor = [=](const QColor& c) {
        record("setSplashScreenBackgroundColor " + color(c));
    };
    services.setSplashScreenTextColor = [=](const QColor& c) { record("setSplashScreenTextColor " + color(c)); };
    services.setSplashScreenTopInset = [=](double inset) {
        record(QStringLiteral("setSplashScreenTopInset %1").arg(inset));
    };
    services.showSplashScreen = [=] { record(QStringLiteral("show")); };
    return fake;
}

QString stateName()
{
    // Indexed by the numeric value of the state, so the order must follow `StateApp`, from 0 for
    // "firstScene" to 5 for "final".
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
