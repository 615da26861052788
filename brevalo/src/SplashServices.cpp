#include "Services.h"
#include "SplashScreenController.h"
#include "VideoPlayer.h"

namespace brevalo {

void installSplashServices(Services& services)
{
    services.makeSplashController = [&services](QWidget* window, bool isUnityWindow) {
        return std::make_shared<SplashScreenController>(window, isUnityWindow, services);
    };
    services.makeVideoPlayer = [] { return makeMediaVideoPlayer(); };
}

}  // namespace brevalo
