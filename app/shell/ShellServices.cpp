#include "shell/ShellServices.h"

#include <brevalo/Brevalo.h>
#include <tallyvane/Tallyvane.h>
#include <tallyvane/UsageReporter.h>

namespace wm {

namespace {

ShellServices libraryServices()
{
    return ShellServices{
        [] { return Brevalo::isShowSplashScreen(); },
        [] { UsageReporter::start(); },
        [] { Tallyvane::startSession(); },
    };
}

}  // namespace

ShellServices& ShellServices::current()
{
    static ShellServices services = libraryServices();
    return services;
}

void ShellServices::reset()
{
    current() = libraryServices();
}

}  // namespace wm
