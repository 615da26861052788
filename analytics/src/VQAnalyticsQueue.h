#pragma once

#include <functional>

// The library's serial queue ("com.tallyvane.queue"): one thread that runs its blocks in order.
class VQAnalyticsQueue {
public:
    // Runs `block` at once on the calling thread.
    static void addTask(const std::function<void()>& block);
    // Runs `block` later on the serial queue.
    static void addTaskOnSerialQueue(std::function<void()> block);

    VQAnalyticsQueue() = delete;
};
