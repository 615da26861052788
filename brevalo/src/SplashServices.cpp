/*
 * Installs a controller factory that ignores its arguments and returns null.
 */
#include "Services.h"

namespace brevalo {

void installSplashServices(Services& services)
{
    services.makeSplashController = [](QWidget*, bool) { return std::shared_ptr<SplashScreenControlling>(); };
}

}  // namespace brevalo
