#pragma once

// The shell's calls into the libraries beside the application: Brevalo's splash query and the start of
// the crash and usage reporter and of the analytics session. The program uses the libraries themselves;
// tests put fakes in their place through ShellServices::current().

#include <functional>

namespace wm {

struct ShellServices {
    // Whether a Brevalo splash screen is on screen.
    std::function<bool()> isShowSplashScreen;
    std::function<void()> startUsageReporter;
    std::function<void()> startAnalyticsSession;

    // The services in use; every member is set (the libraries' own calls unless a test replaced them).
    static ShellServices& current();
    // Back to the libraries' own calls.
    static void reset();
};

}  // namespace wm
