/*
 * Supplies the time and the delays, each from a replaceable source with a system default. The
 * clock is guarded by a mutex and the timer service pointer is atomic.
 */
#include "VQRuntime.h"

#include <platform/MainQueue.h>
#include <platform/TimerService.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <atomic>
#include <mutex>

namespace {

std::mutex clockMutex;
std::function<double()> customClock;
std::atomic<platform::TimerService*> timerService{nullptr};

}  // namespace

double VQRuntime::now()
{
    {
        std::lock_guard lock(clockMutex);
        // The custom clock runs while clockMutex is held, so it must not call now() or setClock()
        // itself.
        if (customClock)
            return customClock();
    }
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

qint64 VQRuntime::nowMilliseconds()
{
    // Drops what is below a millisecond: 1.2349 s gives 1234.
    return qint64(now() * 1000.0);
}

void VQRuntime::setClock(std::function<double()> clock)
{
    std::lock_guard lock(clockMutex);
    customClock = std::move(clock);
}

platform::TimerService& VQRuntime::timers()
{
    platform::TimerService* service = timerService.load();
    return service ? *service : platform::TimerService::system();
}

void VQRuntime::setTimerService(platform::TimerService* service)
{
    // Only the pointer is kept, so the service must outlive its use here.
    timerService.store(service);
}

// Off the GUI thread, the delay starts when the main queue runs the hop, and the timer service is
// looked up only then.
void VQRuntime::after(qint64 delayMs, std::function<void()> block)
{
    auto* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        VQRuntime::timers().schedule(delayMs, std::move(block));
        return;
    }
    // Timer services belong to the GUI thread, so the scheduling itself is handed there.
    platform::MainQueue::async(
        [delayMs, block = std::move(block)]() mutable { VQRuntime::timers().schedule(delayMs, std::move(block)); });
}
