/*
 * Fills a table of callables with small lambdas that forward to the two libraries, and keeps one
 * such table for the whole process. Callers reach it by reference through current(), so a member
 * replaced there is what later callers run, until reset() assigns a fresh table.
 */
#include "shell/ShellServices.h"

#include <brevalo/Brevalo.h>
#include <tallyvane/Tallyvane.h>
#include <tallyvane/UsageReporter.h>

namespace wm {

namespace {

// A member added to ShellServices needs its line here too: one left empty throws
// std::bad_function_call when called.
ShellServices libraryServices()
{
    ShellServices services;
    services.isShowSplashScreen = [] { return Brevalo::isShowSplashScreen(); };
    services.startUsageReporter = [] { UsageReporter::start(); };
    services.startAnalyticsSession = [] { Tallyvane::startSession(); };
    services.addBannerForWindow = [](QWidget* window) { Brevalo::addBannerForWindow(window); };
    services.setDefaultVideoName = [](const QString& name, const QString& appId) {
        Brevalo::setDefaultVideoName(name, appId);
    };
    services.addSplashScreenToWindow = [](QWidget* window) { return Brevalo::addSplashScreenToWindow(window); };
    services.setSplashScreenBackgroundImage = [](const QImage& image) {
        Brevalo::setSplashScreenBackgroundImage(image);
    };
    services.setSplashScreenHiddenBackgroundImageBeforeVideo = [](bool hidden) {
        Brevalo::setSplashScreenHiddenBackgroundImageBeforeVideo(hidden);
    };
    services.setSplashScreenHiddenIconAfterVideo = [](bool hidden) {
        Brevalo::setSplashScreenHiddenIconAfterVideo(hidden);
    };
    services.setSplashScreenBackgroundColor = [](const QColor& color) {
        Brevalo::setSplashScreenBackgroundColor(color);
    };
    services.setSplashScreenTextColor = [](const QColor& color) { Brevalo::setSplashScreenTextColor(color); };
    services.setSplashScreenTopInset = [](double inset) { Brevalo::setSplashScreenTopInset(inset); };
    services.showSplashScreen = [] { Brevalo::show(); };
    return services;
}

}  // namespace

ShellServices& ShellServices::current()
{
    // Built on the first call, and once even if threads race to it; later changes to its members
    // are not synchronised.
    static ShellServices services = libraryServices();
    return services;
}

void ShellServices::reset()
{
    // Assigns into the same object, so references already obtained from current() stay valid and
    // see the restored calls.
    current() = libraryServices();
}

}  // namespace wm
