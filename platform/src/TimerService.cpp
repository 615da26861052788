/*
 * Runs callbacks after a delay, once or repeatedly, either on real time through QTimer or on a
 * clock that moves when advance() is called. Both variants hand out increasing ids and keep live
 * timers in a map, so an id is active exactly while its entry is there. Cancelling an unknown or
 * finished id does nothing.
 */
#include "platform/TimerService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace platform {

namespace {

class QtTimerService : public TimerService {
public:
    QtTimerService() { clock_.start(); }

    qint64 nowMs() const override { return clock_.elapsed(); }

    TimerId schedule(qint64 delayMs, Callback callback, bool repeating) override
    {
        const TimerId id = nextId_++;
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(!repeating);
        // QTimer takes an int, so a negative delay becomes 0 and a larger one is capped instead of
        // wrapping.
        timer->setInterval(int(std::clamp<qint64>(delayMs, 0, std::numeric_limits<int>::max())));
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, repeating, cb = std::move(callback)] {
            // A one-shot leaves the map before its callback runs, so isActive(id) is already false
            // inside it. deleteLater() keeps the timer, and with it this lambda and cb, alive
            // until control is back in the event loop.
            if (!repeating)
                cancel(id);
            cb();
        });
        timers_[id] = timer;
        timer->start();
        return id;
    }

    void cancel(TimerId id) override
    {
        auto it = timers_.find(id);
        if (it == timers_.end())
            return;
        QTimer* timer = it->second;
        timers_.erase(it);
        timer->stop();
        timer->deleteLater();
    }

    bool isActive(TimerId id) const override { return timers_.contains(id); }

private:
    QElapsedTimer clock_;
    TimerId nextId_ = 1;
    std::unordered_map<TimerId, QTimer*> timers_;
};

}  // namespace

TimerService& TimerService::system()
{
    static QtTimerService service;
    return service;
}

TimerService::TimerId VirtualTimerService::schedule(qint64 delayMs, Callback callback, bool repeating)
{
    delayMs = std::max<qint64>(delayMs, 0);
    const TimerId id = nextId_++;
    // The interval is at least 1 even for a delay of 0; a repeating timer with interval 0 would
    // stay due and advance() would never end.
    timers_[id] = Timer{now_ + delayMs, std::max<qint64>(delayMs, 1), repeating, nextOrder_++,
                        std::make_shared<Callback>(std::move(callback))};
    return id;
}

void VirtualTimerService::cancel(TimerId id)
{
    timers_.erase(id);
}

bool VirtualTimerService::isActive(TimerId id) const
{
    return timers_.contains(id);
}

// Fires due timers one by one, setting now_ to each due time first. With now_ at 0 and a repeating
// 10 ms timer, advance(25) runs it at 10 and 20, leaves it due at 30 and ends with now_ at 25. The
// search starts afresh each round because a callback may add or cancel timers.
void VirtualTimerService::advance(qint64 ms)
{
    const qint64 target = now_ + std::max<qint64>(ms, 0);
    for (;;) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due > target)
                continue;
            // Equal due times fire in order of scheduling; a repeat takes a new order number and
            // so goes behind timers already waiting for that moment.
            if (next == timers_.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.order < next->second.order))
                next = it;
        }
        if (next == timers_.end())
            break;
        now_ = std::max(now_, next->second.due);
        // The shared pointer keeps the callback alive while it runs, even after its entry is
        // erased here or by its own cancel().
        auto callback = next->second.callback;
        if (next->second.repeating) {
            next->second.due += next->second.interval;
            next->second.order = nextOrder_++;
        } else {
            timers_.erase(next);
        }
        (*callback)();
    }
    now_ = target;
}

}  // namespace platform
