#include "shell/MainWindow.h"

#include "kit/FocusChain.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>

namespace wm {

NSTitlebarContainerView::NSTitlebarContainerView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NSTitlebarContainerView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* titlebar = new QWidget(this);
    titlebar->setObjectName(QStringLiteral("titlebarView"));
    layout->addWidget(titlebar);
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Wordmere"));
    menuBar()->setNativeMenuBar(false);

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("frameView"));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    strip_ = new NSTitlebarContainerView(frame);
    strip_->setFixedHeight(kStripHeight);
    layout->addWidget(strip_);
    setCentralWidget(frame);
    setFixedSize(kWidth, kHeight);
}

QWidget* MainWindow::titlebarView() const
{
    const auto children = strip_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return children.isEmpty() ? nullptr : children.first();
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
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closing();
}

QString plainClassName(const QObject* object)
{
    const QString name = QString::fromLatin1(object->metaObject()->className());
    const auto colon = name.lastIndexOf(QLatin1String("::"));
    return colon < 0 ? name : name.mid(colon + 2);
}

}  // namespace wm
