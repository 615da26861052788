/*
 * Drives a banner in a main window through rotation, clicks and concealment, and its picture view
 * through the frames of a GIF. Timers run on a virtual clock that the tests advance themselves,
 * while queued calls and requests to the loopback server need the real event loop and are awaited
 * with spinUntil. The clock, the client and the link recorder go into the shared Services before a
 * banner or view is made. A request whose deadline is on the virtual clock has to finish before
 * the clock moves.
 */
#include "BannerController.h"
#include "AdsDownloader.h"
#include "AdsEventLogger.h"
#include "BannerImageView.h"
#include "HouseBanners.h"
#include "Services.h"
#include "support/CatalogueWorld.h"

#include <brevalo/Brevalo.h>

#include <platform/NotificationCenter.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImageReader>
#include <QJsonDocument>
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
    // The services are replaced here and the banner is made later in install(), so it starts with
    // this clock and client. The callbacks hold `this`, so the object must stay where it is and
    // outlive their use.
    explicit BannerWorld(std::shared_ptr<AdsDownloader> client) : downloader(std::move(client))
    {
        brevalo::Services& services = brevalo::Services::current();
        services.timers = &clock;
        services.makeDownloader = [this] { return downloader; };
        services.openUrl = [this](const QUrl& url) { opened.append(url); };
        // The window takes ownership of the widget.
        window.setCentralWidget(new QWidget);
        window.resize(800, 600);
        window.show();
        QCoreApplication::processEvents();
        clicks = platform::NotificationCenter::defaultCenter().addObserver(
            &window, QString::fromLatin1(ZAVclickForBanner), [this](const platform::Notification& n) {
                clickNames.append(n.value(QStringLiteral("object")).toString());
            });
    }

    // The draws are used from the front; once they run out, further draws give 0. Call this once
    // the constructor has shown the window, since the first rotation waits for that.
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
        // 100 is the natural height of the house pictures, so they appear unscaled at 600x100.
        banner->setHeight(100.0);
        banner->setBottomInset(0);
        banner->setCenterXInset(0);
        // The first rotation runs on the next turn of the main queue.
        ASSERT_TRUE(adstest::spinUntil([this] { return !banner->selectBanner().isEmpty(); }));
    }

    [[nodiscard]] QRect bannerGeometry() const { return banner->view()->geometry(); }
    [[nodiscard]] QString picture() const
    {
        // The child is found by its object name, as is the button below, so a renamed child breaks
        // these helpers.
        return banner->view()->findChild<brevalo::BannerImageView*>("bannerImage")->picturePath();
    }
    void click() const
    {
        auto* button = banner->view()->findChild<QAbstractButton*>("bannerButton");
        // A real mouse event at the button's centre, so the click takes the same way as a user's.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // Members are destroyed in reverse order, so the banner goes before its window and both go
    // before the clock.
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
    // The spy has to exist before the download starts, or an early signal would be missed and the
    // wait would time out.
    QSignalSpy downloaded(client.get(), &AdsDownloader::bannerDownloaded);
    // Set after the names have loaded, so that nothing during start-up can use up the two draws.
    world.randoms = {first, next};
    client->downloadBanner();
    EXPECT_TRUE(adstest::spinUntil([&] { return downloaded.size() == 1; }));
    return client;
}

}  // namespace

TEST(Banner, SitsAtTheBottomCentreAndFollowsResizes)
{
    CatalogueWorld world;
    // Has to be set before the client is made in the next line.
    world.online = false;  // an empty cache: house banners only
    BannerWorld banner(world.makeClient());
    banner.install();
    ASSERT_TRUE(banner.banner->view()->isVisible());
    // Centred: (800 - 600) / 2 = 100 from the left, and 600 - 100 = 500 from the top.
    EXPECT_EQ(banner.bannerGeometry(), QRect(100, 500, 600, 100)) << "600x100 house picture, 800x600 window";

    banner.window.resize(1000, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(banner.bannerGeometry(), QRect(200, 600, 600, 100));

    banner.banner->setHeight(60.0);
    // The width keeps the picture's proportions: 600 * 60 / 100 = 360. That puts the left edge at
    // (1000 - 360) / 2 = 320 and the top at 700 - 60 = 640.
    EXPECT_EQ(banner.bannerGeometry(), QRect(320, 640, 360, 60));
    banner.banner->setBottomInset(10);
    banner.banner->setCenterXInset(-20);
    // A positive bottom inset lifts the banner, 640 - 10 = 630, and a negative centre inset moves
    // it left, 320 - 20 = 300.
    EXPECT_EQ(banner.bannerGeometry(), QRect(300, 630, 360, 60));
    EXPECT_DOUBLE_EQ(banner.banner->bottomInset(), 10);
    EXPECT_DOUBLE_EQ(banner.banner->centerXInset(), -20);
}

TEST(Banner, HouseBannersShowWhileNothingIsReadyAndRotateEveryFifteenSeconds)
{
    CatalogueWorld world;
    world.online = false;
    BannerWorld banner(world.makeClient());
    // The draws are indexes into the house banners: 2 is bannerSkelvan, 4 is bannerArdovy. The
    // list of links is in the same order, so index 2 finds the matching one.
    banner.install({2, 4});
    EXPECT_EQ(banner.banner->selectBanner(), QStringLiteral("bannerSkelvan"));
    EXPECT_EQ(banner.picture(), QStringLiteral(":/brevalo/Banners/bannerSkelvan.gif"));
    EXPECT_EQ(banner.banner->currentURL(), brevalo::HouseBanners::urlForStandardBanners()[2]);
    EXPECT_EQ(banner.banner->lastIntervalSeconds(), 15);

    // One millisecond short of the interval, then the last one, which pins the change to exactly
    // 15 seconds.
    banner.clock.advance(14'999);
    EXPECT_EQ(banner.banner->selectBanner(), QStringLiteral("bannerSkelvan"));
    banner.clock.advance(1);
    EXPECT_EQ(banner.banner->selectBanner(), QStringLiteral("bannerArdovy"));
    // Gives the real event loop time to deliver a stray request before the count is read.
    adstest::spinFor(50);
    EXPECT_EQ(world.server.requestCount(), 0) << "no impression for a house banner";
}

TEST(Banner, EveryHouseBannerShips)
{
    for (const QString& name : brevalo::HouseBanners::standardBanners()) {
        SCOPED_TRACE(name.toStdString());
        brevalo::BannerImageView view;
        ASSERT_TRUE(view.setPictureFile(brevalo::HouseBanners::bannerFromName(name)));
        // The geometry tests count on this size.
        EXPECT_EQ(view.pictureSize(), QSize(600, 100));
    }
    // An unknown name gives an empty path, not a path to a picture that isn't there.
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
    // The impression leaves through the event loop, so its arrival has to be awaited.
    ASSERT_TRUE(adstest::spinUntil([&] { return world.countRequests("/imp/a") == 1; }));

    // This doesn't affect the banner due at 30 seconds. That one was picked by the helper's second
    // 0, so "/imp/a" is counted once more; the 3 picks the one to follow it.
    world.randoms = {3};  // the next pick: the second banner
    banner.clock.advance(29'999);
    adstest::spinFor(50);
    EXPECT_EQ(world.countRequests("/imp/a"), 1);
    // Completes the 30 seconds from the entry's "r", where a house banner would have changed after
    // 15.
    banner.clock.advance(1);
    ASSERT_TRUE(adstest::spinUntil([&] { return world.countRequests("/imp/a") == 2; }));
}

TEST(Banner, AClickSendsTheClickBeaconOpensTheLinkAndTellsTheHost)
{
    CatalogueWorld world;
    BannerWorld banner(clientWithBannerReady(world, 0, 0));
    banner.install();
    banner.click();
    // Waits for the beacon first. By then the link has been opened and the host has been told, so
    // both are checked without a wait.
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
    // Picture requests may have been counted already, so the wait below looks for an increase and
    // not for a fixed number.
    const int mediaBefore = world.countRequests("/media/");
    client->downloadBanner();
    // Let the failing picture request finish, so that it is not counted as the click's traffic.
    ASSERT_TRUE(adstest::spinUntil([&] { return world.countRequests("/media/") > mediaBefore; }));
    adstest::spinFor(50);
    // Sets the trap for the test: the client holds a catalogue entry with its own link while no
    // picture of it can be shown.
    ASSERT_EQ(client->bannerInfo().value("market_url").toString(),
              QStringLiteral("https://store.example.com/app/id11"));

    BannerWorld banner(client);
    // With no picture ready, the rotation falls back to house banner 2.
    banner.install({2});
    EXPECT_EQ(banner.banner->selectBanner(), QStringLiteral("bannerSkelvan"));
    EXPECT_FALSE(banner.banner->bannerInfo().isEmpty()) << "the catalogue entry is recorded";
    // Taken right before the click, so that only requests from then on are examined.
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
    // Scheme and path are compared, not the whole address, so a different query would not fail the
    // test.
    EXPECT_EQ(banner.opened.first().scheme(), QStringLiteral("https"));
    EXPECT_EQ(banner.opened.first().path(), brevalo::HouseBanners::urlForStandardBanners()[2].path());
    EXPECT_EQ(banner.clickNames, QStringList{"bannerSkelvan"});
}

// A window comes on screen some time after it is shown, and a host may show it later still: the first
// rotation waits for it.
TEST(Banner, TheFirstRotationWaitsForTheWindowToComeOnScreen)
{
    // BannerWorld isn't used here because it shows its window in the constructor, and this test
    // needs the time before that.
    CatalogueWorld world;
    world.online = false;  // house banners only
    const std::shared_ptr<AdsDownloader> client = world.makeClient();
    brevalo::Services& services = brevalo::Services::current();
    platform::VirtualTimerService clock;
    services.timers = &clock;
    services.makeDownloader = [client] { return client; };
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.resize(800, 600);
    auto banner = BannerController::addBannerToWindow(&window);
    quint32 next = 0;
    // Counts its draws from 0, so a rotation that ran too early would have used up the 0 and the
    // first banner would not be bannerLumetra.
    banner->setRandomSource([&next] { return next++; });
    adstest::spinFor(50);
    EXPECT_TRUE(banner->selectBanner().isEmpty()) << "a rotation for a window not yet shown";
    // The wait for the window uses no timer, so a host that never shows it leaves nothing running.
    EXPECT_EQ(clock.pendingCount(), 0);

    window.show();
    ASSERT_TRUE(adstest::spinUntil([&] { return !banner->selectBanner().isEmpty(); }));
    EXPECT_EQ(banner->selectBanner(), QStringLiteral("bannerLumetra"));
    clock.advance(15'000);
    EXPECT_EQ(banner->selectBanner(), QStringLiteral("bannerPallaventa")) << "the rotation goes on";
}

// A rotation that finds the window hidden or minimised ends the rotation for good: no impression, no
// download, no timer, and the banner keeps its picture, also once the window is back.
TEST(Banner, RotationStopsForAWindowThatCannotBeSeen)
{
    struct Row {
        const char* name;
        std::function<void(QWidget&)> conceal;
        std::function<void(QWidget&)> reveal;
    };
    const std::vector<Row> rows = {
        {"minimised", [](QWidget& w) { w.showMinimized(); }, [](QWidget& w) { w.showNormal(); }},
        {"hidden", [](QWidget& w) { w.hide(); }, [](QWidget& w) { w.show(); }},
    };
    CatalogueWorld world;
    // The catalogue client is one per process: each row's window and banner share it.
    const std::shared_ptr<AdsDownloader> client = clientWithBannerReady(world, 0, 0);  // the first banner, "r" 30
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Puts a new clock into the services for this row; the client and its server carry over.
        BannerWorld banner(client);
        // The server keeps counting across the rows, so the checks compare with the number at the
        // start of the row.
        const int impressions = world.countRequests("/imp/a");
        // The beacon's deadline runs on the virtual clock: it must have finished before the clock moves.
        QSignalSpy finished(dynamic_cast<brevalo::AdsEventLogger*>(brevalo::Services::current().eventLogger().get()),
                            &brevalo::AdsEventLogger::beaconFinished);
        banner.install();
        ASSERT_TRUE(adstest::spinUntil([&] { return finished.size() == 1; }));
        ASSERT_EQ(world.countRequests("/imp/a"), impressions + 1);
        const QString shown = banner.picture();
        // Read once the beacon has finished, so that the picture requests of the first rotation
        // don't count against the hidden window.
        const int media = world.countRequests("/media/");

        row.conceal(banner.window);
        QCoreApplication::processEvents();
        // Five minutes would hold ten rotations of 30 seconds. The first that comes due finds the
        // window concealed and sets no new timer.
        banner.clock.advance(5 * 60'000);
        adstest::spinFor(100);
        EXPECT_EQ(world.countRequests("/imp/a"), impressions + 1) << "an impression for a window nobody sees";
        EXPECT_EQ(world.countRequests("/media/"), media) << "a download for a window nobody sees";
        EXPECT_EQ(banner.clock.pendingCount(), 0) << "a timer waits";
        EXPECT_EQ(banner.picture(), shown);

        row.reveal(banner.window);
        QCoreApplication::processEvents();
        // The same span again with the window back, now to show that nothing restarts the
        // rotation.
        banner.clock.advance(5 * 60'000);
        adstest::spinFor(100);
        EXPECT_EQ(world.countRequests("/imp/a"), impressions + 1) << "the rotation started again";
        EXPECT_EQ(banner.picture(), shown) << "the last picture stays";
        // The visible picture may have a frame timer of its own. With that switched off, whatever
        // is still pending would be a rotation.
        banner.banner->view()->findChild<brevalo::BannerImageView*>("bannerImage")->setAnimates(false);
        EXPECT_EQ(banner.clock.pendingCount(), 0) << "no rotation waits";
    }
}

// The whole seconds of "r" count, whether given as a number or as text: 2.7 gives 2 and "20" gives
// 20. Anything that leaves less than one second falls back to 15, so 0.5, -3 and "soon" do too.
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
        // An invalid value in the table means that the entry has no "r" at all, which differs from
        // a key with an empty value.
        if (row.r.isValid())
            entry.insert("r", row.r);
        EXPECT_EQ(BannerController::intervalFor(entry), row.seconds);
    }
}

// The radius is a step and not a proportion: 2 below a height of 40, 4 from 40 on, and still 4 at
// 100.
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
        // Set before the view is made, so that the view's frames run on this clock.
        brevalo::Services::current().timers = &clock;
        view = std::make_unique<brevalo::BannerImageView>();
        view->resize(600, 100);
        // Installed before show(), so the first paint is recorded too.
        view->installEventFilter(this);
        view->show();
        // EXPECT and not ASSERT, because a fatal assertion returns a value-less result that a
        // constructor doesn't allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The rectangle bounds the area to be repainted, which lets a test tell a partial repaint
        // from a full one.
        if (event->type() == QEvent::Paint)
            paints.append(static_cast<QPaintEvent*>(event)->rect());
        // False passes the event on. With true the view would never paint.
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
    // The delay is asked after the read, so it belongs to the frame just read. A null image marks
    // the end.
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
    // The fixed indexes below, up to 23, rely on this count.
    ASSERT_EQ(delays.size(), 24);
    ASSERT_TRUE(p.view->setPictureFile(path));
    p.settle();
    EXPECT_EQ(p.view->currentFrameNumber(), 0);
    // A frame stays for its full delay: one millisecond short still shows frame 0, the next one
    // brings frame 1.
    p.clock.advance(delays[0] - 1);
    EXPECT_EQ(p.view->currentFrameNumber(), 0);
    p.clock.advance(1);
    EXPECT_EQ(p.view->currentFrameNumber(), 1);
    // The delays of frames 1 to 22 lead from frame 1 to frame 23, the last.
    for (int i = 1; i < 23; ++i)
        p.clock.advance(delays[i]);
    EXPECT_EQ(p.view->currentFrameNumber(), 23);
    p.clock.advance(delays[23]);
    EXPECT_EQ(p.view->currentFrameNumber(), 0) << "the last frame is followed by the first";

    // Second time round every frame is kept: each repaint covers only the part that changed.
    p.settle();
    // Drops the paints of the first round.
    p.paints.clear();
    for (int delay : delays) {
        p.clock.advance(delay);
        // Paints after each step. Otherwise Qt would merge the pending updates and the sum would
        // come out too small.
        p.settle();
    }
    EXPECT_EQ(p.view->currentFrameNumber(), 0);
    ASSERT_FALSE(p.paints.isEmpty());
    // Adds up the painted pixels of one round. Repainting whole frames would come to 24 * 600 *
    // 100 = 1,440,000, so partial repaints must stay below that.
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
    // Time for anything left over from setting the picture to run out before the timers are
    // counted.
    p.clock.advance(1000);
    EXPECT_EQ(p.clock.pendingCount(), 0) << "a picture of one frame";
    p.paints.clear();
    p.clock.advance(10'000);
    p.settle();
    EXPECT_TRUE(p.paints.isEmpty()) << "nothing changed, nothing repainted";

    ASSERT_TRUE(p.view->setPictureFile(brevalo::HouseBanners::bannerFromName(QStringLiteral("bannerSkelvan"))));
    // The view is on show, so an animated picture sets its frame timer at once, without a turn of
    // the event loop.
    EXPECT_EQ(p.clock.pendingCount(), 1);
    p.view->hide();
    EXPECT_EQ(p.clock.pendingCount(), 0) << "no frames for a hidden view";
    p.view->show();
    EXPECT_EQ(p.clock.pendingCount(), 1);
    // After the view is shown again, the full delay of frame 0 is enough to reach frame 1.
    p.clock.advance(frameDelays(p.view->picturePath()).value(0));
    EXPECT_EQ(p.view->currentFrameNumber(), 1);
}

namespace {

// A copy of a house banner in `dir` with the loop count of its NETSCAPE block set to `loops` (0: for ever),
// or with the block taken out when `loops` is negative (the picture is then shown once).
QString houseBannerWithLoopCount(const QTemporaryDir& dir, int loops)
{
    QFile source(brevalo::HouseBanners::bannerFromName(QStringLiteral("bannerHarrowin")));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = source.readAll();
    const qsizetype at = bytes.indexOf("NETSCAPE2.0");
    // Covers a missing block, where indexOf gives -1, and makes sure that the three bytes before
    // the name exist.
    if (at < 3)
        return {};
    if (loops < 0) {
        // Nineteen bytes make up the whole block: 3 before the name, 11 for the name and 5 after
        // it. Removing fewer would leave a file with a broken structure.
        bytes.remove(at - 3, 19);  // 21 FF 0B "NETSCAPE2.0" 03 01 lo hi 00
    } else {
        // The count follows the name and the bytes 03 01, low byte first: 2 is written as 02 00,
        // and 256 would be 00 01.
        bytes[at + 13] = char(loops & 0xff);
        bytes[at + 14] = char(loops >> 8);
    }
    const QString path = dir.filePath(QStringLiteral("loops%1.gif").arg(loops));
    QFile out(path);
    // A short write gives an empty path, which the caller treats as a fatal failure.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    return path;
}

}  // namespace

TEST(BannerImage, APicturePlaysAsOftenAsItsLoopCountSaysThenRestsOnItsLastFrame)
{
    struct Row {
        const char* name;
        int loopCount;  // as written in the file; -1: no loop count at all
        // The file counts repeats after the first play, so there is one play more than the number
        // says: 2 gives 3 plays, 1 gives 2, and no count gives 1.
        int plays;      // 0: for ever
    };
    const std::vector<Row> rows = {
        {"the house banners' own count, 2", 2, 3},
        {"a count of 1", 1, 2},
        {"no count: shown once", -1, 1},
        {"a count of 0: for ever", 0, 0},
    };
    QTemporaryDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PictureView p;
        const QString path = houseBannerWithLoopCount(dir, row.loopCount);
        ASSERT_FALSE(path.isEmpty());
        const QList<int> delays = frameDelays(path);
        ASSERT_EQ(delays.size(), 24);
        // Length of one full play in milliseconds.
        qint64 pass = 0;
        for (int delay : delays)
            pass += delay;
        ASSERT_TRUE(p.view->setPictureFile(path));
        p.settle();
        // An endless picture can't be followed to its end, so five plays are tried, more than any
        // counted row has.
        const int plays = row.plays == 0 ? 5 : row.plays;
        // Up to the moment before the last frame of the last play.
        p.clock.advance(plays * pass - delays.last() - 1);
        EXPECT_EQ(p.view->currentFrameNumber(), 22);
        EXPECT_FALSE(p.view->isResting());
        EXPECT_EQ(p.clock.pendingCount(), 1);
        // The last millisecond before the final frame: from 22 to 23.
        p.clock.advance(1);
        EXPECT_EQ(p.view->currentFrameNumber(), 23);
        if (row.plays == 0) {
            EXPECT_EQ(p.clock.pendingCount(), 1);
            p.clock.advance(delays.last());
            EXPECT_EQ(p.view->currentFrameNumber(), 0) << "a picture that loops for ever goes on";
            EXPECT_EQ(p.clock.pendingCount(), 1);
            // This picture never comes to rest, so the checks below don't apply to it.
            continue;
        }
        // The last frame keeps its full delay before the view counts as resting.
        p.clock.advance(delays.last());
        EXPECT_TRUE(p.view->isResting());
        EXPECT_EQ(p.view->currentFrameNumber(), 23) << "it rests on its last frame";
        EXPECT_EQ(p.clock.pendingCount(), 0) << "no timer waits at rest";
        p.settle();
        // Cleared after the events are processed, so that the paint of the last frame isn't taken
        // for one at rest.
        p.paints.clear();
        p.clock.advance(60'000);
        p.settle();
        EXPECT_TRUE(p.paints.isEmpty()) << "nothing repaints at rest";

        // Hidden and shown again, or resized: still at rest, on the last frame.
        p.view->hide();
        p.view->show();
        // Half the size, so the cached drawing can't simply be reused and the last frame has to be
        // drawn anew.
        p.view->resize(300, 50);
        p.settle();
        EXPECT_EQ(p.clock.pendingCount(), 0);
        EXPECT_EQ(p.view->currentFrameNumber(), 23);
        const QImage drawn = p.view->grab().toImage();
        QImageReader reader(path);
        QImage last;
        // Reads all 24 frames to end on the last one.
        for (int i = 0; i < 24; ++i)
            last = reader.read();
        const QColor expected = last.scaled(300, 50).pixelColor(150, 25);
        const QColor shown = drawn.pixelColor(150, 25);
        // Scaling may blend neighbouring pixels in a different way, so red and blue together may
        // be off by 30.
        EXPECT_LE(std::abs(shown.red() - expected.red()) + std::abs(shown.blue() - expected.blue()), 30)
            << "the last frame is drawn at the new size";
    }
}

TEST(BannerImage, AViewThatCannotBeSeenWaitsForNoFrameDrawsNothingAndGoesOnWhereItStopped)
{
    struct Row {
        const char* name;
        std::function<void(QWidget& window, brevalo::BannerImageView& view)> conceal;
        std::function<void(QWidget& window, brevalo::BannerImageView& view)> reveal;
    };
    const std::vector<Row> rows = {
        {"hidden", [](QWidget&, brevalo::BannerImageView& v) { v.hide(); },
         [](QWidget&, brevalo::BannerImageView& v) { v.show(); }},
        {"covered", [](QWidget&, brevalo::BannerImageView& v) { v.setCovered(true); },
         [](QWidget&, brevalo::BannerImageView& v) { v.setCovered(false); }},
        {"in a minimised window", [](QWidget& w, brevalo::BannerImageView&) { w.showMinimized(); },
         [](QWidget& w, brevalo::BannerImageView&) { w.showNormal(); }},
    };
    const QString path = brevalo::HouseBanners::bannerFromName(QStringLiteral("bannerSkelvan"));
    const QList<int> delays = frameDelays(path);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A clock and a window of its own for each row, so no timer from the row before is
        // counted. The clock comes first and so outlives the view.
        platform::VirtualTimerService clock;
        brevalo::Services::current().timers = &clock;
        QWidget window;
        window.resize(600, 100);
        // The window owns the view. It has to be a child here, so that minimising the window
        // conceals it without hiding the view itself.
        auto* view = new brevalo::BannerImageView(&window);
        view->resize(600, 100);
        QList<QRect> paints;
        // A local class can't reach the variables around it, so it gets a pointer to the list.
        struct PaintCounter : QObject {
            QList<QRect>* paints = nullptr;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    paints->append(static_cast<QPaintEvent*>(event)->rect());
                return false;
            }
        } counter;
        counter.paints = &paints;
        view->installEventFilter(&counter);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(view->setPictureFile(path));
        // Goes on to frame 1, so that a view that stopped can be told from one that started over
        // at 0.
        clock.advance(delays[0]);
        ASSERT_EQ(view->currentFrameNumber(), 1);

        row.conceal(window, *view);
        // Lets the window's change of state reach the view before the timers are counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(clock.pendingCount(), 0) << "no frame waits";
        paints.clear();
        clock.advance(10'000);
        QCoreApplication::processEvents();
        EXPECT_EQ(view->currentFrameNumber(), 1);
        EXPECT_TRUE(paints.isEmpty()) << "nothing repaints";
        // True in the covered row alone. grab() draws the view on request, so an alpha of 0 shows
        // that the view itself left the picture out.
        if (view->isCovered()) {
            const QImage drawn = view->grab().toImage();
            EXPECT_EQ(drawn.pixelColor(300, 50).alpha(), 0) << "a covered view draws nothing";
        }
        // A new picture does not start the frames either.
        ASSERT_TRUE(view->setPictureFile(path));
        // The new picture starts at frame 0 and stays there although its delay passes.
        clock.advance(delays[0]);
        EXPECT_EQ(view->currentFrameNumber(), 0);
        EXPECT_EQ(clock.pendingCount(), 0);

        row.reveal(window, *view);
        QCoreApplication::processEvents();
        EXPECT_EQ(clock.pendingCount(), 1) << "the frames go on";
        // The delay of frame 0 counts from the reveal, so one full delay brings frame 1.
        clock.advance(delays[0]);
        EXPECT_EQ(view->currentFrameNumber(), 1);
        if (!view->isCovered()) {
            const QImage drawn = view->grab().toImage();
            EXPECT_EQ(drawn.pixelColor(300, 50).alpha(), 255) << "drawn again";
        }
    }
}

TEST(Banner, ARotationToThePictureOnShowLeavesItAsItIs)
{
    CatalogueWorld world;
    BannerWorld banner(clientWithBannerReady(world, 0, 0));  // the first banner, "r" 30, again and again
    banner.install();
    auto* image = banner.banner->view()->findChild<brevalo::BannerImageView*>("bannerImage");
    ASSERT_EQ(banner.picture(), world.cacheDir.filePath("banner_a.gif"));
    // One second before the rotation. The picture came to rest after three plays of 3 seconds, at
    // about 9.
    banner.clock.advance(29'000);
    ASSERT_TRUE(image->isResting()) << "three plays of 3 s";
    world.randoms = {0};
    banner.clock.advance(1'000);
    // The second impression proves that the rotation took place. Without it the checks below would
    // pass even if nothing had happened.
    ASSERT_TRUE(adstest::spinUntil([&] { return world.countRequests("/imp/a") == 2; })) << "the rotation ran";
    // Setting the picture again would have started it over at frame 0.
    EXPECT_TRUE(image->isResting()) << "the same picture stays at rest";
    EXPECT_EQ(image->currentFrameNumber(), 23);
}

TEST(Banner, OnceTheCatalogueHasAnsweredWithoutBannersTheHouseBannerStays)
{
    CatalogueWorld world;
    QVariantMap catalogue = world.catalogue();
    catalogue.insert("banners", QVariantList());
    // Has to be in place before the client is made, which asks for the catalogue on its own.
    world.catalogueReply = Reply::ok(QJsonDocument::fromVariant(catalogue).toJson());
    auto client = std::make_shared<AdsDownloader>(world.environment());
    QSignalSpy finished(client.get(), &AdsDownloader::catalogueFinished);
    // Waits for the answer itself: until it has come, the house banners still rotate.
    ASSERT_TRUE(adstest::spinUntil([&] { return finished.size() == 1; }));
    BannerWorld banner(client);
    // The same draws lead to bannerArdovy after 15 seconds while the catalogue hasn't answered.
    // Here the 4 must have no effect.
    banner.install({2, 4});
    EXPECT_EQ(banner.banner->selectBanner(), QStringLiteral("bannerSkelvan"));
    auto* image = banner.banner->view()->findChild<brevalo::BannerImageView*>("bannerImage");
    banner.clock.advance(15'000);
    EXPECT_EQ(banner.banner->selectBanner(), QStringLiteral("bannerSkelvan")) << "no other house banner";
    EXPECT_EQ(banner.banner->currentURL(), brevalo::HouseBanners::urlForStandardBanners()[2]);
    // The banner has finished its plays within the 15 seconds, and the rotation to the same one
    // doesn't start it again.
    EXPECT_TRUE(image->isResting());
    EXPECT_EQ(banner.banner->lastIntervalSeconds(), 15) << "the rotation goes on, for a banner to come";
}
