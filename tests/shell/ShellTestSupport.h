#pragma once

// Shared pieces of the shell's tests: an event log, screens that record what the shell asks of them, a
// storyboard that hands them out, the fake audio backend that logs what plays, and fake library services.

#include "FakeAudioBackend.h"
#include "NullScreens.h"

#include "kit/Screens.h"
#include "kit/ViewController.h"
#include "shell/Storyboard.h"

#include <QStackedWidget>
#include <QStringList>

#include <functional>
#include <memory>

namespace wm {

// What happened, in order, across everything a test watches.
QStringList& eventLog();
void logEvent(const QString& entry);

class RecordingClassMenu : public ViewController, public ClassMenuScreen {
public:
    void setMenuLevel(const QString& nameLevel) override;
};

// Acts as the real test screen does on start: sets the mode name, and the state for a class test.
class RecordingTestScreen : public ViewController, public NullTestScreen {
public:
    void startTest(const QString& name, qint64 numberOfClass) override;
};

// Logs "startScene heard" when the progress store announces itself.
class RecordingModeMenu : public ViewController, public ModeMenuScreen {
public:
    RecordingModeMenu();
    void setMenu() override {}
    [[nodiscard]] QStackedWidget* tabView() const override { return tabView_; }

protected:
    void viewDidLoad() override;

private:
    QStackedWidget* tabView_;
};

// Hands out the recording screens; `adjustWindow` may change the window it makes.
class RecordingStoryboard : public Storyboard {
public:
    std::function<void(MainWindow*)> adjustWindow;
    MainWindow* instantiateWindow(WindowController& controller) override;

protected:
    ViewController* makeClassMenu() override { return new RecordingClassMenu; }
    ViewController* makeTestScreen() override { return new RecordingTestScreen; }
    ViewController* makeModeMenu() override { return new RecordingModeMenu; }
};

// The fake audio backend, logging "play <file name>" for every player it opens.
class LoggingAudioBackend : public FakeAudioBackend {
public:
    std::unique_ptr<AudioPlayer> openFile(const QString& path, AudioUse use, QString* error) override;
    static std::shared_ptr<LoggingAudioBackend> install();
};

// Library services that log instead of starting anything; the splash flag is the test's to set. Brevalo's
// calls go, with their arguments, into promoCalls.
struct FakeServices {
    bool splashOnScreen = false;
    QStringList promoCalls;
    // Installs them for the rest of the process.
    static FakeServices& install();
};

// Logs every "updateIconToolbar" post as "toolbar <state>".
void logToolbarPosts(QObject* owner);
[[nodiscard]] QString stateName();

}  // namespace wm
