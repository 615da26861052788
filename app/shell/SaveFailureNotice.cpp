#include "shell/SaveFailureNotice.h"

#include "kit/Alert.h"

#include <platform/Defaults.h>
#include <platform/WindowVisibility.h>

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace wm {

SaveFailureNotice::SaveFailureNotice(platform::Defaults& store, std::function<QWidget*()> window, QObject* parent)
    : QObject(parent), store_(store), window_(std::move(window))
{
    // A save may fail on any thread, with the store locked: the notice is left to the event loop.
    store_.setSaveFailureHandler([this](const QString& path, const QString& reason) {
        QMetaObject::invokeMethod(
            this, [this, path, reason] { tell(path, reason); }, Qt::QueuedConnection);
    });
}

SaveFailureNotice::~SaveFailureNotice()
{
    store_.setSaveFailureHandler(nullptr);
    stopWatching();
}

bool SaveFailureNotice::eventFilter(QObject* watched, QEvent* event)
{
    // The window shows, hides, changes its minimised state, or the window system maps or unmaps it: the
    // notice follows once that has settled.
    const QEvent::Type type = event->type();
    const bool widgetEvent =
        watched == watched_ && (type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange);
    const bool windowEvent = watched == watchedHandle_ && type == QEvent::Expose;
    if (widgetEvent || windowEvent)
        QMetaObject::invokeMethod(this, &SaveFailureNotice::followWindow, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void SaveFailureNotice::watch(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (watched_ == window && watchedHandle_ == handle)
        return;
    stopWatching();
    window->installEventFilter(this);
    watched_ = window;
    if (handle) {
        handle->installEventFilter(this);
        watchedHandle_ = handle;
    }
}

void SaveFailureNotice::stopWatching()
{
    if (watched_)
        watched_->removeEventFilter(this);
    if (watchedHandle_)
        watchedHandle_->removeEventFilter(this);
    watched_ = nullptr;
    watchedHandle_ = nullptr;
}

void SaveFailureNotice::followWindow()
{
    QWidget* window = watched_;
    if (!window)
        return;
    // The window system's window may have been made since the watch began.
    watch(window);
    const bool onScreen = platform::windowCanBeSeen(window);
    if (!told_) {
        if (onScreen && !pendingPath_.isEmpty())
            tell(pendingPath_, pendingReason_);
        return;
    }
    QMessageBox* box = alert_ ? alert_->box() : nullptr;
    if (!box) {
        // Answered: nothing is left to follow.
        stopWatching();
        return;
    }
    // A notice left on screen without its window stands alone on the desktop, and a window manager that
    // brings back the window's modal notice first may then leave the window itself away.
    if (!onScreen && box->isVisible()) {
        awayWithWindow_ = true;
        box->hide();
    } else if (onScreen && awayWithWindow_) {
        awayWithWindow_ = false;
        // A notice the window manager iconified with its window would be mapped iconic, and take the window
        // back down with it.
        box->setWindowState(box->windowState() & ~Qt::WindowMinimized);
        box->show();
    }
}

void SaveFailureNotice::tell(QString path, QString reason)
{
    if (told_)
        return;
    QWidget* window = window_ ? window_() : nullptr;
    if (!window)
        return;
    watch(window);
    if (!platform::windowCanBeSeen(window)) {
        if (pendingPath_.isEmpty()) {
            pendingPath_ = path;
            pendingReason_ = reason;
        }
        return;
    }
    told_ = true;
    pendingPath_.clear();
    pendingReason_.clear();
    QString why = reason.trimmed();
    while (why.endsWith(u'.'))
        why.chop(1);
    auto* alert = new Alert(this);
    alert->windowTitle = QStringLiteral("Progress not saved");
    alert->messageText = QStringLiteral("Your progress could not be saved.");
    alert->informativeText = QStringLiteral("Wordmere could not save its settings file %1: %2.\n\nYour progress "
                                            "will not be kept until this is fixed.")
                                 .arg(path, why);
    alert->alertStyle = QMessageBox::Warning;
    alert_ = alert;
    if (!alert->beginSheetModal(window, nullptr)) {
        delete alert;
        stopWatching();
    }
}

}  // namespace wm
