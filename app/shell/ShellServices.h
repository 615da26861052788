#pragma once

// The shell's calls into the libraries beside the application: Brevalo's banner and splash screen, and
// the start of the crash and usage reporter and of the analytics session. The program uses the libraries
// themselves; tests put fakes in their place through ShellServices::current().

#include <functional>

class QColor;
class QImage;
class QString;
class QWidget;

namespace wm {

struct ShellServices {
    // Whether a Brevalo splash screen is on screen.
    std::function<bool()> isShowSplashScreen;
    std::function<void()> startUsageReporter;
    std::function<void()> startAnalyticsSession;

    // Brevalo's operations of the same names; showSplashScreen is Brevalo::show().
    std::function<void(QWidget*)> addBannerForWindow;
    std::function<void(const QString& name, const QString& appId)> setDefaultVideoName;
    std::function<bool(QWidget*)> addSplashScreenToWindow;
    std::function<void(const QImage&)> setSplashScreenBackgroundImage;
    std::function<void(bool)> setSplashScreenHiddenBackgroundImageBeforeVideo;
    std::function<void(bool)> setSplashScreenHiddenIconAfterVideo;
    std::function<void(const QColor&)> setSplashScreenBackgroundColor;
    std::function<void(const QColor&)> setSplashScreenTextColor;
    std::function<void(double)> setSplashScreenTopInset;
    std::function<void()> showSplashScreen;

    // The services in use; every member is set (the libraries' own calls unless a test replaced them).
    static ShellServices& current();
    // Back to the libraries' own calls.
    static void reset();
};

}  // namespace wm
