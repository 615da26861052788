#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>

namespace platform {

// Timers and a monotonic clock behind one interface, so that timed logic can run on a virtual clock in
// tests. All calls belong to the thread that owns the service (the GUI thread for the system service).
class TimerService {
public:
    using TimerId = quint64;
    using Callback = std::function<void()>;

    virtual ~TimerService() = default;

    // Milliseconds on a monotonic clock.
    [[nodiscard]] virtual qint64 nowMs() const = 0;
    // Calls `callback` after `delayMs` (and every `delayMs` after that when `repeating`). Never calls it
    // synchronously. Returns an id that is never 0.
    virtual TimerId schedule(qint64 delayMs, Callback callback, bool repeating = false) = 0;
    // Cancelling an unknown or finished timer does nothing.
    virtual void cancel(TimerId id) = 0;
    [[nodiscard]] virtual bool isActive(TimerId id) const = 0;

    // Qt timers on the GUI thread.
    static TimerService& system();
};

// A clock that only moves when told to. Due timers fire in order of their due time (then of their
// scheduling), with the clock set to each one's due time while it runs.
class VirtualTimerService : public TimerService {
public:
    explicit VirtualTimerService(qint64 startMs = 0) : now_(startMs) {}

    [[nodiscard]] qint64 nowMs() const override { return now_; }
    TimerId schedule(qint64 delayMs, Callback callback, bool repeating = false) override;
    void cancel(TimerId id) override;
    [[nodiscard]] bool isActive(TimerId id) const override;

    // Moves the clock forward by `ms`, firing every timer that falls due on the way.
    void advance(qint64 ms);
    // Fires the timers due now without moving the clock.
    void runDue() { advance(0); }
    [[nodiscard]] int pendingCount() const { return int(timers_.size()); }

private:
    struct Timer {
        qint64 due;
        qint64 interval;
        bool repeating;
        quint64 order;
        std::shared_ptr<Callback> callback;
    };
    qint64 now_;
    TimerId nextId_ = 1;
    quint64 nextOrder_ = 0;
    std::map<TimerId, Timer> timers_;
};

}  // namespace platform
