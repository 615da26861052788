#pragma once

#include <functional>

namespace platform {

// Work that the program's first frame does not need: once `hold()` has been called, `after()` keeps its
// blocks until a window of the application has been painted (or a second has gone by without a paint)
// and then runs them on the GUI thread, in the order they were given, on a turn of the event loop of
// their own. Without a hold, or once the first frame is out, `after()` runs its block at once.
class FirstFrame {
public:
    // From now until the next paint, `after()` waits. Call it after the application object exists.
    static void hold();
    static void after(std::function<void()> block);
    // Whether blocks wait for the first frame at this moment.
    [[nodiscard]] static bool isHeld();
};

}  // namespace platform
