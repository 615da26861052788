#include "shell/SaveFailureNotice.h"

#include "kit/Alert.h"

#include <platform/Defaults.h>

#include <QEvent>
#include <QWidget>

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
    if (watched_)
        watched_->removeEventFilter(this);
}

bool SaveFailureNotice::eventFilter(QObject* watched, QEvent* event)
{
    // The window shows or leaves its minimised state: the notice it missed opens once that has settled.
    if (watched == watched_ && (event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!told_ && !pendingPath_.isEmpty())
                    tell(pendingPath_, pendingReason_);
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void SaveFailureNotice::tell(const QString& path, const QString& reason)
{
    if (told_)
        return;
    QWidget* window = window_ ? window_() : nullptr;
    if (!window)
        return;
    if (!window->isVisible() || window->isMinimized()) {
        if (pendingPath_.isEmpty()) {
            pendingPath_ = path;
            pendingReason_ = reason;
        }
        if (watched_ != window) {
            if (watched_)
                watched_->removeEventFilter(this);
            window->installEventFilter(this);
            watched_ = window;
        }
        return;
    }
    told_ = true;
    pendingPath_.clear();
    pendingReason_.clear();
    if (watched_) {
        watched_->removeEventFilter(this);
        watched_ = nullptr;
    }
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
    if (!alert->beginSheetModal(window, nullptr))
        delete alert;
}

}  // namespace wm
