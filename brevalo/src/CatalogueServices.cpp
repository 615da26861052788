#include "Services.h"

#include <QPointer>
#include <QWidget>

// The catalogue client, the beacon logger and the banner are not in yet: until they are, the library
// runs without a catalogue (the splash shows the default video), sends no beacons and shows no banner.
namespace brevalo {

namespace {

class NoCatalogue : public AdsDownloading {
public:
    void downloadVideo() override {}
    QUrl videoURL() const override { return {}; }
    QUrl linkVideoURL() const override { return {}; }
    QUrl interstitialVideoURL() const override { return {}; }
    QVariantMap videoInfo() const override { return {}; }
    QString appNameFromMarketLink(const QString&, bool) override { return {}; }
};

class NoBeacons : public AdsEventLogging {
public:
    void logEventWithURL(const QUrl&) override {}
};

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
    services.makeDownloader = [] { return std::make_shared<NoCatalogue>(); };
    services.makeEventLogger = [] { return std::make_shared<NoBeacons>(); };
    services.makeBanner = [](QWidget* window) { return std::make_unique<NoBanner>(window); };
}

}  // namespace brevalo
