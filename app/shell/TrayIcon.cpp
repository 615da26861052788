/*
 * Shows a tray icon whose click and menu act on the application delegate. The constructor and
 * destructor keep the delegate's trayIconShown in step with the icon, and the main window reads
 * that flag to choose between hiding and minimising when it is closed.
 */
#include "shell/TrayIcon.h"

#include "shell/AppDelegate.h"

#include <platform/Bundle.h>

#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace wm {

TrayIcon::TrayIcon(AppDelegate& delegate, QObject* parent) : QObject(parent), delegate_(delegate)
{
    // Without a tray both pointers stay null and trayIconShown is left alone, so closing the
    // window minimises it.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    icon_ = new QSystemTrayIcon(QIcon(platform::Bundle::main().pathForImage(QStringLiteral("icon"))), this);
    icon_->setToolTip(QStringLiteral("Wordmere"));
    // setContextMenu does not take ownership, so the destructor deletes the menu.
    menu_ = new QMenu;
    // Filled at each opening, so the items follow the delegate's present dock menu.
    connect(menu_, &QMenu::aboutToShow, this, [this] { fillMenu(menu_); });
    icon_->setContextMenu(menu_);
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            delegate_.applicationShouldHandleReopen(false);
    });
    icon_->show();
    delegate_.trayIconShown = true;
}

TrayIcon::~TrayIcon()
{
    if (icon_)
        delegate_.trayIconShown = false;
    delete menu_;
}

void TrayIcon::fillMenu(QMenu* menu)
{
    menu->clear();
    if (QMenu* dock = delegate_.applicationDockMenu()) {
        for (QAction* action : dock->actions()) {
            // The action must leave the dock menu before that is deleted below, or it would die
            // with it. As the new parent, this menu deletes it at the next clear().
            action->setParent(menu);
            menu->addAction(action);
        }
        delete dock;
        menu->addSeparator();
    }
    QAction* quit = menu->addAction(QStringLiteral("Quit Wordmere"));
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace wm
