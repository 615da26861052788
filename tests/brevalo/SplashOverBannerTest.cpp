// The bottom banner and the splash screen share one host window: while a show is on, the splash covers
// everything below the top inset, the banner included, whatever the banner does meanwhile.
#include "AdsDownloader.h"
#include "BannerImageView.h"
#include "support/CatalogueWorld.h"
#include "support/FakeVideoPlayer.h"

#include <brevalo/Brevalo.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMainWindow>
#include <QTest>

using namespace brevalo;

namespace {

// Whether the splash view is what a click at the banner's centre would reach.
bool splashCoversBanner(QMainWindow& host)
{
    QWidget* banner = host.findChild<QWidget*>(QStringLiteral("BannerController"));
    QWidget* splash = host.findChild<QWidget*>(QStringLiteral("SplashScreenController"));
    if (!banner || !splash)
        return false;
    const QPoint centre = banner->mapTo(&host, banner->rect().center());
    QWidget* hit = host.childAt(centre);
    return hit && (hit == splash || splash->isAncestorOf(hit));
}

}  // namespace

TEST(SplashOverBanner, TheSplashCoversTheBannerForTheWholeShow)
{
    adstest::CatalogueWorld world;
    world.online = false;  // an empty cache: house banners, no video
    std::shared_ptr<AdsDownloader> client = world.makeClient();
    QStringList playerLog;
    QMainWindow host;
    Services& services = Services::current();
    services.timers = &world.clock;
    services.makeDownloader = [client] { return client; };
    services.keyWindow = [&host] { return static_cast<QWidget*>(&host); };
    services.makeVideoPlayer = [&playerLog] { return std::make_unique<brevalo::testing::FakeVideoPlayer>(playerLog); };
    host.setCentralWidget(new QWidget);
    host.resize(800, 600);
    host.show();
    QCoreApplication::processEvents();

    // The host's order: the banner first, then the splash screen.
    Brevalo::addBannerForWindow(&host);
    ASSERT_TRUE(adstest::spinUntil([&] {
        QWidget* banner = host.findChild<QWidget*>(QStringLiteral("BannerController"));
        return banner && banner->isVisible();
    }));
    ASSERT_TRUE(Brevalo::addSplashScreenToWindow(&host));
    QCoreApplication::processEvents();
    world.clock.advance(30'000);
    Brevalo::show();
    ASSERT_TRUE(Brevalo::isShowSplashScreen());
    QCoreApplication::processEvents();
    EXPECT_TRUE(splashCoversBanner(host)) << "at the start";

    // Two banner rotations (every 15 s) while the show goes on.
    for (int second = 5; second <= 30; second += 5) {
        SCOPED_TRACE(second);
        world.clock.advance(5'000);
        QCoreApplication::processEvents();
        EXPECT_TRUE(splashCoversBanner(host));
    }
    QCoreApplication::postEvent(host.centralWidget(), new QEvent(QEvent::LayoutRequest));
    QCoreApplication::processEvents();
    EXPECT_TRUE(splashCoversBanner(host)) << "after a layout pass of the host";

    // Covered, the banner's picture draws nothing and waits for no frame; once the learner has closed
    // the splash screen it shows again.
    auto* picture = host.findChild<BannerImageView*>(QStringLiteral("bannerImage"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isCovered());
    auto* close = host.findChild<QAbstractButton*>(QStringLiteral("closeButton"));
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->isVisible()) << "the close button comes at 10 s";
    QTest::mouseClick(close, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_FALSE(Brevalo::isShowSplashScreen());
    EXPECT_FALSE(picture->isCovered());
}
