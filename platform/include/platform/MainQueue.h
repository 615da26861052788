#pragma once

#include <functional>

namespace platform {

// Hand-offs to the GUI thread's event loop. Blocks run later, never inside the call, in the order they
// were queued.
class MainQueue {
public:
    static void async(std::function<void()> block);
    // Runs `block` on the GUI thread after `delayMs` milliseconds.
    static void after(int delayMs, std::function<void()> block);
};

}  // namespace platform
