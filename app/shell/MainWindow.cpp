/*
 * Builds the fixed-size frame with the title strip above a replaceable content view, and decides
 * what a close means. Before each showing the height is recomputed from the menu bar. An
 * application-wide event filter notes a quit in progress, and closeEvent consults that note before
 * it considers minimising.
 */
#include "shell/MainWindow.h"

#include "kit/Appearance.h"
#include "kit/FocusChain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QVBoxLayout>

namespace wm {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Wordmere"));
    // The menu bar has to stay inside the window, because its height is added to the window's.
    menuBar()->setNativeMenuBar(false);

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("frameView"));
    auto* layout = withoutMargins(new QVBoxLayout(frame));
    strip_ = NSTitlebarContainerView::make(kStripHeight, frame);
    layout->addWidget(strip_);
    setCentralWidget(frame);
    setFixedSize(kWidth, kHeight);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

// The menus are in place by the time the window shows.
void MainWindow::fitToMenuBar()
{
    // With a menu bar 24 high the window becomes 1000 by 724, leaving the frame its 700.
    setFixedSize(kWidth, kHeight + menuBar()->sizeHint().height());
}

void MainWindow::showEvent(QShowEvent* event)
{
    fitToMenuBar();
    QMainWindow::showEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        quitting_ = true;
        // A quit that something refused leaves the window as it was.
        QMetaObject::invokeMethod(
            this, [this] { quitting_ = false; }, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

QWidget* MainWindow::titlebarView() const
{
    return strip_ ? NSTitlebarContainerView::titlebarViewOf(strip_) : nullptr;
}

void MainWindow::setContentView(QWidget* view)
{
    auto* layout = static_cast<QVBoxLayout*>(frameView()->layout());
    // The QPointer turns null if the old view was destroyed elsewhere, so it isn't deleted twice.
    // Passing null just empties the place under the strip.
    if (contentView_) {
        layout->removeWidget(contentView_);
        delete contentView_;
    }
    contentView_ = view;
    if (view)
        layout->addWidget(view, 1);
}

QList<QWidget*> MainWindow::tabChain() const
{
    return wm::tabChain(this, {contentView_.data(), titlebarView()});
}

bool MainWindow::focusNextPrevChild(bool next)
{
    return moveFocusAlong(tabChain(), focusWidget(), next) || QMainWindow::focusNextPrevChild(next);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The callback is tested before it is called, as calling an empty std::function throws. During
    // a quit it isn't asked at all.
    if (!quitting_ && minimizesOnClose && minimizesOnClose()) {
        event->ignore();
        showMinimized();
        return;
    }
    QMainWindow::closeEvent(event);
    // Listeners hear of the close only if the base class accepted it; a minimised window has
    // returned above without the signal.
    if (event->isAccepted())
        emit closing();
}

}  // namespace wm
