#include "shell/PreferencesWindow.h"

#include "kit/Appearance.h"
#include "kit/ViewController.h"

#include <QVBoxLayout>

namespace wm {

PreferencesWindow::PreferencesWindow(QWidget* mainWindow) : QDialog(mainWindow)
{
    setObjectName(QStringLiteral("preferencesWindow"));
    setWindowTitle(QStringLiteral("Preferences"));
    setAttribute(Qt::WA_DeleteOnClose);
    withoutMargins(new QVBoxLayout(this));
    // The main window takes the keyboard back, also where no window manager hands it on.
    connect(this, &QDialog::finished, mainWindow, [mainWindow] {
        if (mainWindow->isVisible())
            mainWindow->activateWindow();
    });
}

void PreferencesWindow::setContentViewController(ViewController* controller)
{
    if (content_ || !controller)
        return;
    content_ = controller;
    layout()->addWidget(controller);
    controller->loadView();
}

void PreferencesWindow::open()
{
    // QDialog::open() would make the window modal to its parent only.
    setWindowModality(Qt::ApplicationModal);
    setResult(0);
    show();
}

}  // namespace wm
