#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

namespace platform {

void MainQueue::async(std::function<void()> block)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(block), Qt::QueuedConnection);
}

void MainQueue::after(int delayMs, std::function<void()> block)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    // Create the timer on the GUI thread so that it fires there whatever thread asked.
    QMetaObject::invokeMethod(
        app, [app, delayMs, block = std::move(block)]() mutable { QTimer::singleShot(delayMs, app, std::move(block)); },
        Qt::QueuedConnection);
}

}  // namespace platform
