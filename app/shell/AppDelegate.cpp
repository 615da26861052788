#include "shell/AppDelegate.h"

#include "audio/MusicSystem.h"
#include "audio/SoundSystem.h"
#include "shell/MainWindow.h"
#include "shell/ShellServices.h"
#include "shell/WindowController.h"
#include "state/DataCollection.h"

#include <platform/FirstFrame.h>

#include <QMenu>
#include <QMenuBar>

namespace wm {

namespace {

const QString kWindowMenu = QStringLiteral("Window");
const QString kShow = QStringLiteral("Show");

QMenu* windowSubmenu(QAction* item)
{
    return item->text() == kWindowMenu ? item->menu() : nullptr;
}

QAction* itemTitled(const QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

}  // namespace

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
    addShowWindowMenuItem();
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
    removeShowWindowMenuItem();
}

QAction* AppDelegate::addShowWindowMenuItem()
{
    QMenuBar* bar = mainMenu();
    if (!bar)
        return nullptr;
    for (QAction* item : bar->actions()) {
        QMenu* submenu = windowSubmenu(item);
        if (!submenu)
            continue;
        if (itemTitled(submenu, kShow))
            return nullptr;
        QAction* show = submenu->addAction(kShow);
        connect(show, &QAction::triggered, this, &AppDelegate::showAppWindow);
        return show;
    }
    return nullptr;
}

void AppDelegate::removeShowWindowMenuItem()
{
    QMenuBar* bar = mainMenu();
    if (!bar)
        return;
    for (QAction* item : bar->actions()) {
        QMenu* submenu = windowSubmenu(item);
        if (!submenu)
            continue;
        if (QAction* show = itemTitled(submenu, kShow)) {
            submenu->removeAction(show);
            show->deleteLater();
            return;
        }
    }
}

QMenuBar* AppDelegate::mainMenu() const
{
    MainWindow* window = windowController ? windowController->window() : nullptr;
    return window ? qobject_cast<QMenuBar*>(window->menuWidget()) : nullptr;
}

bool AppDelegate::windowIsVisible() const
{
    MainWindow* window = windowController ? windowController->window() : nullptr;
    return window && window->isVisible() && !window->isMinimized();
}

}  // namespace wm
