/*
 * Points the downloader, event logger and banner factories at the real classes; each object is
 * made only when its factory is called.
 */
#include "AdsDownloader.h"
#include "AdsEventLogger.h"
#include "BannerController.h"
#include "Services.h"

namespace brevalo {

void installCatalogueServices(Services& services)
{
    services.makeDownloader = [] { return std::make_shared<AdsDownloader>(); };
    services.makeEventLogger = [] { return std::make_shared<AdsEventLogger>(); };
    services.makeBanner = [](QWidget* window) { return BannerController::addBannerToWindow(window); };
}

}  // namespace brevalo
