#include "shell/MainWindow.h"

#include "kit/Appearance.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>

namespace wm {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Wordmere"));
    menuBar()->setNativeMenuBar(false);

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("frameView"));
    auto* layout = withoutMargins(new QVBoxLayout(frame));
    strip_ = NSTitlebarContainerView::make(kStripHeight, frame);
    layout->addWidget(strip_);
    setCentralWidget(frame);
    setFixedSize(kWidth, kHeight);
}

QWidget* MainWindow::titlebarView() const
{
    return strip_ ? NSTitlebarContainerView::titlebarViewOf(strip_) : nullptr;
}

void MainWindow::setContentView(QWidget* view)
{
    auto* layout = static_cast<QVBoxLayout*>(frameView()->layout());
    if (contentView_) {
        layout->removeWidget(contentView_);
        delete contentView_;
    }
    contentView_ = view;
    if (view)
        layout->addWidget(view, 1);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closing();
}

}  // namespace wm
