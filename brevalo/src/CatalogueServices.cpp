#include "AdsDownloader.h"
#include "AdsEventLogger.h"
#include "Services.h"

#include <QPointer>
#include <QWidget>

namespace brevalo {

namespace {

class NoBanner : public BannerControlling {
public:
    explicit NoBanner(QWidget* window) : window_(window) {}
    QWidget* window() const override { return window_; }
    void setHeight(double) override {}
    void setBottomInset(double) override {}
    void setCenterXInset(double) override {}

private:
    QPointer<QWidget> window_;
};

}  // namespace

void installCatalogueServices(Services& services)
{
    services.makeDownloader = [] { return std::make_shared<AdsDownloader>(); };
    services.makeEventLogger = [] { return std::make_shared<AdsEventLogger>(); };
    services.makeBanner = [](QWidget* window) { return std::make_unique<NoBanner>(window); };
}

}  // namespace brevalo
