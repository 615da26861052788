/*
 * Turns life-cycle events into calls on the music, the window controller and the progress store.
 * Launching starts the music and puts off the usage services until after the first frame; closing
 * the last window pauses the music, and reopening shows the window before resuming it. Termination
 * may be reported more than once, so the delegate remembers the levels and the welcome flag it
 * last wrote and skips a save that would repeat them.
 */
#include "shell/AppDelegate.h"

#include "audio/MusicSystem.h"
#include "audio/SoundSystem.h"
#include "shell/MainWindow.h"
#include "shell/ShellServices.h"
#include "shell/WindowController.h"
#include "state/DataCollection.h"

#include <platform/FirstFrame.h>
#include <platform/WindowVisibility.h>

#include <QMenu>

namespace wm {

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    MusicSystem::SetParams(0.3f, 50);
    SoundSystem::SetParams(1.0f, 50);
    MusicSystem::Play();
    // The reporter and the analytics session open their stores: the first frame does not wait for them.
    platform::FirstFrame::after([] {
        ShellServices::current().startUsageReporter();
        ShellServices::current().startAnalyticsSession();
    });
}

void AppDelegate::applicationWillTerminate()
{
    auto& store = DataCollection::instance();
    // Before a load the store holds no progress of the learner's, only placeholders.
    if (!store.isLoaded())
        return;
    auto now = std::make_pair(store.levels, store.showWelcomeScrene);
    // An empty saved_ equals no value, so the first call after a load always writes. Later calls
    // write only if the levels or the welcome flag have changed since.
    if (saved_ == now)
        return;
    writeProgress();
    saved_ = std::move(now);
}

void AppDelegate::writeProgress()
{
    DataCollection::instance().save();
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed()
{
    musicOff();
    return false;
}

bool AppDelegate::applicationShouldHandleReopen(bool)
{
    showAppWindow();
    musicOn();
    return true;
}

QMenu* AppDelegate::applicationDockMenu()
{
    if (windowIsVisible())
        return nullptr;
    auto* menu = new QMenu;
    QAction* open = menu->addAction(QStringLiteral("Open"));
    connect(open, &QAction::triggered, this, &AppDelegate::showAppWindow);
    return menu;
}

void AppDelegate::musicOn()
{
    music_.musicOn();
}

void AppDelegate::musicOff()
{
    music_.musicOff();
}

void AppDelegate::showAppWindow()
{
    if (windowController)
        windowController->showWindow();
}

bool AppDelegate::windowIsVisible() const
{
    // The controller is held by a QPointer and may be unset or already gone, so it is checked
    // before its window is asked for.
    MainWindow* window = windowController ? windowController->window() : nullptr;
    return platform::windowCanBeSeen(window);
}

}  // namespace wm
