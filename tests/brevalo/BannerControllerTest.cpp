#include "BannerController.h"
#include "AdsDownloader.h"
#include "BannerImageView.h"
#include "HouseBanners.h"
#include "Services.h"
#include "support/CatalogueWorld.h"

#include <brevalo/Brevalo.h>

#include <platform/NotificationCenter.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImageReader>
#include <QMainWindow>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using adstest::CatalogueWorld;
using brevalo::AdsDownloader;
using brevalo::BannerController;
using Reply = LoopbackHttpServer::Reply;

namespace {

// A shown main window with a banner installed the way the facade does it, on the world's virtual clock
// and catalogue client, with link opening intercepted.
struct BannerWorld {
    explicit BannerWorld(std::shared_ptr<AdsDownloader> client) : downloader(std::move(client))
    {
        brevalo::Services& services = brevalo::Services::current();
        services.timers = &clock;
        services.makeDownloader = [this] { return downloader; };
        services.openUrl = [this](const QUrl& url) { opened.append(url); };
        window.setCentralWidget(new QWidget);
        window.resize(800, 600);
        window.show();
        QCoreApplication::processEvents();
        clicks = platform::NotificationCenter::defaultCenter().addObserver(
            &window, QString::fromLatin1(ZAVclickForBanner), [this](const platform::Notification& n) {
                clickNames.append(n.value(QStringLiteral("object")).toString());
            });
    }

    void install(std::deque<quint32> randoms = {0})
    {
        houseRandoms = std::move(randoms);
        banner = BannerController::addBannerToWindow(&window);
        banner->setRandomSource([this] {
            const quint32 r = houseRandoms.empty() ? 0 : houseRandoms.front();
            if (!houseRandoms.empty())
                houseRandoms.pop_front();
            return r;
        });
        banner->setHeight(100.0);
        banner->setBottomInset(0);
        banner->setCenterXInset(0);
        // The first rotation runs on the next turn of the main queue.
        ASSERT_TRUE(adstest::spinUntil([this] { return !banner->selectBanner().isEmpty(); }));
    }

    [[nodiscard]] QRect bannerGeometry() const { return banner->view()->geometry(); }
    [[nodiscard]] QString picture() const
    {
        return banner->view()->findChild<brevalo::BannerImageView*>("bannerImage")->picturePath();
    }
    void click() const
    {
        auto* button = banner->view()->findChild<QAbstractButton*>("bannerButton");
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    platform::VirtualTimerService clock;
    std::shared_ptr<AdsDownloader> downloader;
    QMainWindow window;
    std::unique_ptr<BannerController> banner;
    std::deque<quint32> houseRandoms;
    QList<QUrl> opened;
    QStringList clickNames;
    platform::NotificationCenter::ObserverId clicks = 0;
};

// A client whose catalogue is ready and whose banner `first` has finished downloading; the next pick
// will be `next`.
std::shared_ptr<AdsDownloader> clientWithBannerReady(CatalogueWorld& world, quint32 first, quint32 next)
{
    auto client = std::make_shared<AdsDownloader>(world.environment());
    QSignalSpy names(client.get(), &AdsDownloader::namesLoaded);
    EXPECT_TRUE(adstest::spinUntil([&] { return names.size() == 1; }));
    QSignalSpy downloaded(client.get(), &AdsDownloader::bannerDownloaded);
    world.randoms = {first, next};
    client->downloadBanner();
    EXPECT_TRUE(adstest::spinUntil([&] { return downloaded.size() == 1; }));
    return client;
}

}  // namespace

TEST(Banner, SitsAtTheBottomCentreAndFollowsResizes)
{
    CatalogueWorld world;
    world.online = false;  // an empty cache: house banners only
    BannerWorld banner(world.makeClient());
    banner.install();
    ASSERT_TRUE(banner.banner->view()->isVisible());
    EXPECT_EQ(banner.bannerGeometry(), QRect(100, 500, 600, 100)) << "600x100 house picture, 800x600 window";

    banner.window.resize(1000, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(banner.bannerGeometry(), QRect(200, 600, 600, 100));

    banner.banner->setHeight(60.0);
    EXPECT_EQ(banner.bannerGeometry(), QRect(320, 640, 360, 60));
    banner.banner->setBottomInset(10);
    banner.banner->setCenterXInset(-20);
    EXPECT_EQ(banner.bannerGeometry(), QRect(300, 630, 360, 60));
    EXPECT_DOUBLE_EQ(banner.banner->bottomInset(), 10);
    EXPECT_DOUBLE_EQ(banner.banner->centerXInset(), -20);
}

TEST(Banner, HouseBannersShowWhileNothingIsReadyAndRotateEveryFifteenSeconds)
{
    CatalogueWorld world;
    world.online = false;
    BannerWorld banner(world.makeClient());
    banner.install({2, 4});
    EXPECT_EQ(banner.banner->selectBanner(), QStringLiteral("bannerSkelvan"));
    EXPECT_EQ(banner.picture(), QStringLiteral(":/brevalo/Banners/bannerSkelvan.gif"));
    EXPECT_EQ(banner.banner->currentURL(), brevalo::HouseBanners::urlForStandardBanners()[2]);
    EXPECT_EQ(banner.banner->lastIntervalSeconds(), 15);

    banner.clock.advance(14'999);
    EXPECT_EQ(banner.banner->selectBanner(), QStringLiteral("bannerSkelvan"));
    banner.clock.advance(1);
    EXPECT_EQ(banner.banner->selectBanner(), QStringLiteral("bannerArdovy"));
    adstest::spinFor(50);
    EXPECT_EQ(world.server.requestCount(), 0) << "no impression for a house banner";
}

TEST(Banner, EveryHouseBannerShips)
{
    for (const QString& name : brevalo::HouseBanners::standardBanners()) {
        SCOPED_TRACE(name.toStdString());
        brevalo::BannerImageView view;
        ASSERT_TRUE(view.setPictureFile(brevalo::HouseBanners::bannerFromName(name)));
        EXPECT_EQ(view.pictureSize(), QSize(600, 100));
    }
    EXPECT_TRUE(brevalo::HouseBanners::bannerFromName(QStringLiteral("bannerMissing")).isEmpty());
}

TEST(Banner, ACatalogueBannerSendsItsImpressionAndStaysItsSeconds)
{
    CatalogueWorld world;
    BannerWorld banner(clientWithBannerReady(world, 0, 0));  // the first banner, "r" 30, twice
    banner.install();
    EXPECT_EQ(banner.picture(), world.cacheDir.filePath("banner_a.gif"));
    EXPECT_EQ(banner.banner->selectBanner(), QStringLiteral("Web ExampleApp"));
    EXPECT_EQ(banner.banner->currentURL(), QUrl("https://store.example.com/app/id11"));
    EXPECT_EQ(banner.banner->lastIntervalSeconds(), 30);
    ASSERT_TRUE(adstest::spinUntil([&] { return world.countRequests("/imp/a") == 1; }));

    world.randoms = {3};  // the next pick: the second banner
    banner.clock.advance(29'999);
    adstest::spinFor(50);
    EXPECT_EQ(world.countRequests("/imp/a"), 1);
    banner.clock.advance(1);
    ASSERT_TRUE(adstest::spinUntil([&] { return world.countRequests("/imp/a") == 2; }));
}

TEST(Banner, AClickSendsTheClickBeaconOpensTheLinkAndTellsTheHost)
{
    CatalogueWorld world;
    BannerWorld banner(clientWithBannerReady(world, 0, 0));
    banner.install();
    banner.click();
    ASSERT_TRUE(adstest::spinUntil([&] { return world.countRequests("/click/a") == 1; }));
    EXPECT_EQ(banner.opened, QList<QUrl>{QUrl("https://store.example.com/app/id11")});
    EXPECT_EQ(banner.clickNames, QStringList{"Web ExampleApp"});
}

TEST(Banner, AClickOnAHouseBannerSendsNoCatalogueClick)
{
    CatalogueWorld world;
    auto client = std::make_shared<AdsDownloader>(world.environment());
    QSignalSpy names(client.get(), &AdsDownloader::namesLoaded);
    ASSERT_TRUE(adstest::spinUntil([&] { return names.size() == 1; }));
    // The pick is recorded but its picture never arrives.
    world.server.setHandler([](const LoopbackHttpServer::Request&) { return Reply::withStatus(404, "gone"); });
    world.randoms = {0, 0};
    const int mediaBefore = world.countRequests("/media/");
    client->downloadBanner();
    // Let the failing picture request finish, so that it is not counted as the click's traffic.
    ASSERT_TRUE(adstest::spinUntil([&] { return world.countRequests("/media/") > mediaBefore; }));
    adstest::spinFor(50);
    ASSERT_EQ(client->bannerInfo().value("market_url").toString(),
              QStringLiteral("https://store.example.com/app/id11"));

    BannerWorld banner(client);
    banner.install({2});
    EXPECT_EQ(banner.banner->selectBanner(), QStringLiteral("bannerSkelvan"));
    EXPECT_FALSE(banner.banner->bannerInfo().isEmpty()) << "the catalogue entry is recorded";
    const int before = world.server.requestCount();
    banner.click();
    adstest::spinFor(100);
    EXPECT_EQ(world.countRequests("/click/"), 0);
    // Asking the client for its banner picture may fetch it again; nothing else may go out.
    const auto requests = world.server.requests();
    for (qsizetype i = before; i < requests.size(); ++i) {
        EXPECT_TRUE(requests[i].method == "GET" && requests[i].target.startsWith("/media/"))
            << "a request after the click: " << requests[i].method.toStdString() << ' '
            << requests[i].target.toStdString();
    }
    ASSERT_EQ(banner.opened.size(), 1);
    EXPECT_EQ(banner.opened.first().scheme(), QStringLiteral("https"));
    EXPECT_EQ(banner.opened.first().path(), brevalo::HouseBanners::urlForStandardBanners()[2].path());
    EXPECT_EQ(banner.clickNames, QStringList{"bannerSkelvan"});
}

TEST(Banner, RotationStopsForAHiddenWindow)
{
    CatalogueWorld world;
    world.online = false;
    BannerWorld banner(world.makeClient());
    banner.install({1, 3});
    banner.window.hide();
    banner.clock.advance(60'000);
    EXPECT_EQ(banner.banner->selectBanner(), QStringLiteral("bannerPallaventa"));
    banner.window.show();
    banner.clock.advance(60'000);
    EXPECT_EQ(banner.banner->selectBanner(), QStringLiteral("bannerPallaventa")) << "the last picture stays";
    banner.banner->view()->findChild<brevalo::BannerImageView*>("bannerImage")->setAnimates(false);
    EXPECT_EQ(banner.clock.pendingCount(), 0) << "no rotation waits";
}

TEST(Banner, RotationIntervalFromTheEntry)
{
    struct Row {
        const char* name;
        QVariant r;
        int seconds;
    };
    const std::vector<Row> rows = {
        {"missing", QVariant(), 15},     {"30", QVariant(30), 30},
        {"text 20", QVariant("20"), 20}, {"2.7 whole seconds", QVariant(2.7), 2},
        {"zero", QVariant(0), 15},       {"below a second", QVariant(0.5), 15},
        {"negative", QVariant(-3), 15},  {"words", QVariant("soon"), 15},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QVariantMap entry{{"img", "x"}};
        if (row.r.isValid())
            entry.insert("r", row.r);
        EXPECT_EQ(BannerController::intervalFor(entry), row.seconds);
    }
}

TEST(BannerImage, CornerRadiusFollowsTheHeight)
{
    EXPECT_DOUBLE_EQ(brevalo::BannerImageView::cornerRadius(39), 2.0);
    EXPECT_DOUBLE_EQ(brevalo::BannerImageView::cornerRadius(40), 4.0);
    EXPECT_DOUBLE_EQ(brevalo::BannerImageView::cornerRadius(100), 4.0);
}

namespace {

// A shown picture view of 600 × 100 on a virtual clock that counts its paint events.
struct PictureView : QObject {
    PictureView()
    {
        brevalo::Services::current().timers = &clock;
        view = std::make_unique<brevalo::BannerImageView>();
        view->resize(600, 100);
        view->installEventFilter(this);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            paints.append(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
    // Lets the view paint what the clock asked for.
    void settle() { QCoreApplication::processEvents(); }

    platform::VirtualTimerService clock;
    std::unique_ptr<brevalo::BannerImageView> view;
    QList<QRect> paints;
};

// Each frame's time on show, as the file gives it.
QList<int> frameDelays(const QString& path)
{
    QImageReader reader(path);
    QList<int> delays;
    while (!reader.read().isNull())
        delays.append(reader.nextImageDelay());
    return delays;
}

}  // namespace

TEST(BannerImage, FramesFollowTheirDelaysLoopAndRepaintOnlyWhatChanged)
{
    PictureView p;
    const QString path = brevalo::HouseBanners::bannerFromName(QStringLiteral("bannerHarrowin"));
    const QList<int> delays = frameDelays(path);
    ASSERT_EQ(delays.size(), 24);
    ASSERT_TRUE(p.view->setPictureFile(path));
    p.settle();
    EXPECT_EQ(p.view->currentFrameNumber(), 0);
    p.clock.advance(delays[0] - 1);
    EXPECT_EQ(p.view->currentFrameNumber(), 0);
    p.clock.advance(1);
    EXPECT_EQ(p.view->currentFrameNumber(), 1);
    for (int i = 1; i < 23; ++i)
        p.clock.advance(delays[i]);
    EXPECT_EQ(p.view->currentFrameNumber(), 23);
    p.clock.advance(delays[23]);
    EXPECT_EQ(p.view->currentFrameNumber(), 0) << "the last frame is followed by the first";

    // Second time round every frame is kept: each repaint covers only the part that changed.
    p.settle();
    p.paints.clear();
    for (int delay : delays) {
        p.clock.advance(delay);
        p.settle();
    }
    EXPECT_EQ(p.view->currentFrameNumber(), 0);
    ASSERT_FALSE(p.paints.isEmpty());
    qint64 painted = 0;
    for (const QRect& r : p.paints)
        painted += qint64(r.width()) * r.height();
    EXPECT_LT(painted, qint64(24) * 600 * 100) << "whole frames were repainted";
}

TEST(BannerImage, AStillPictureOrAHiddenViewWaitsForNoFrame)
{
    PictureView p;
    QTemporaryDir dir;
    const QString still = dir.filePath(QStringLiteral("still.png"));
    QImage picture(600, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(still));
    ASSERT_TRUE(p.view->setPictureFile(still));
    p.settle();
    p.clock.advance(1000);
    EXPECT_EQ(p.clock.pendingCount(), 0) << "a picture of one frame";
    p.paints.clear();
    p.clock.advance(10'000);
    p.settle();
    EXPECT_TRUE(p.paints.isEmpty()) << "nothing changed, nothing repainted";

    ASSERT_TRUE(p.view->setPictureFile(brevalo::HouseBanners::bannerFromName(QStringLiteral("bannerSkelvan"))));
    EXPECT_EQ(p.clock.pendingCount(), 1);
    p.view->hide();
    EXPECT_EQ(p.clock.pendingCount(), 0) << "no frames for a hidden view";
    p.view->show();
    EXPECT_EQ(p.clock.pendingCount(), 1);
    p.clock.advance(frameDelays(p.view->picturePath()).value(0));
    EXPECT_EQ(p.view->currentFrameNumber(), 1);
}
