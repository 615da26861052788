/*
 * Runs blocks either at once on the caller's thread or in order on one worker thread, which the
 * first queued block starts.
 */
#include "VQAnalyticsQueue.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

namespace {

QObject* serialQueue()
{
    static QObject* queue = [] {
        auto* thread = new QThread;  // lives as long as the process
        thread->setObjectName(QStringLiteral("com.tallyvane.queue"));
        auto* context = new QObject;
        // Queued calls run on the thread their context object belongs to, so this move is what
        // puts the blocks on the worker.
        context->moveToThread(thread);
        thread->start();
        if (auto* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [thread] {
                // The exit waits at most 3000 ms for a running block.
                thread->quit();
                thread->wait(3000);
            });
        return context;
    }();
    return queue;
}

}  // namespace

void VQAnalyticsQueue::addTask(const std::function<void()>& block)
{
    if (block)
        block();
}

void VQAnalyticsQueue::addTaskOnSerialQueue(std::function<void()> block)
{
    if (block)
        QMetaObject::invokeMethod(serialQueue(), std::move(block), Qt::QueuedConnection);
}
