#pragma once

#include <QtGlobal>

#include <functional>

namespace platform {
class TimerService;
}

// The library's sources of time: the wall clock for stored times and the timer service for its delays
// and its repeating timer. Tests replace both; the defaults are the system clock and Qt timers.
class VQRuntime {
public:
    // Seconds since 1970, with fraction.
    [[nodiscard]] static double now();
    [[nodiscard]] static qint64 nowMilliseconds();
    // Replaces the wall clock; an empty function restores the system clock.
    static void setClock(std::function<double()> clock);

    // The timer service every timer and delay of the library runs on; it belongs to the GUI thread.
    [[nodiscard]] static platform::TimerService& timers();
    // Replaces the timer service (null restores the system one). Set before the library starts.
    static void setTimerService(platform::TimerService* service);

    // Runs `block` on the thread that owns the timer service, after `delayMs` milliseconds.
    static void after(qint64 delayMs, std::function<void()> block);

    VQRuntime() = delete;
};
