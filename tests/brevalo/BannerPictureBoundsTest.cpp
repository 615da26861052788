/*
 * Checks how a banner treats a GIF that declares more pixels or frames than it may: on a bare
 * view, behind a banner controller, and by the memory it costs in a process of its own. Pictures
 * come from handMadeGif and reach the view through a file on disk or through the catalogue
 * client's download. The controller tests finish that download first and then hand the same client
 * to the banner through the services, so the refused picture is already there when the banner
 * chooses. Timers run on a virtual clock, while network and window events still need the real
 * event loop.
 */
#include "AdsDownloader.h"
#include "BannerController.h"
#include "BannerImageView.h"
#include "HouseBanners.h"
#include "PeakMemory.h"
#include "Services.h"
#include "support/CatalogueWorld.h"
#include "support/HandMadeGif.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "TestEnv.h"

#include <cstdio>

using adstest::handMadeGif;
using brevalo::BannerImageView;

namespace {

// Puts the bytes into the directory and returns the full path, or an empty string if the file
// can't be opened or is written short, so callers test for an empty path. An existing file of that
// name is replaced. The QFile closes as the function returns, so the contents are flushed before a
// caller uses the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The program's window as a banner joins it: 800 × 600, shown, with an empty content.
void showHost(QMainWindow& window)
{
    // The window takes ownership of the widget and deletes it.
    window.setCentralWidget(new QWidget);
    window.resize(800, 600);
    window.show();
    // Lets the show and resize events arrive, so that a banner added next finds the window laid
    // out at its final size.
    QCoreApplication::processEvents();
}

}  // namespace

// A banner 100 high in a window 800 wide: a picture may declare at most four times what is drawn of it
// on either side, and at most 250 frames.
TEST(BannerPictureBounds, PicturesFarLargerThanTheBannerOrWithManyFramesAreRefused)
{
    // The last field is the answer expected from setPictureFile.
    struct Row {
        QSize size;
        int frames;
        bool shown;
    };
    // The limit follows from the scaled size. 2400 × 400 is drawn 600 × 100, exactly a quarter,
    // and passes; one more row of pixels fails. 400 × 400 is drawn 100 × 100. For 3200 × 100 the
    // width of 800 decides: it is drawn 800 × 25, again a quarter, and 3201 is over. 65535 × 16 is
    // low but would shrink about 82 times.
    const std::vector<Row> rows = {
        {{600, 100}, 10, true},  {{2400, 400}, 2, true},   {{2400, 401}, 2, false}, {{4000, 4000}, 40, false},
        {{400, 400}, 2, true},   {{401, 401}, 2, false},   {{3200, 100}, 2, true},  {{3201, 100}, 2, false},
        {{600, 100}, 250, true}, {{600, 100}, 251, false}, {{65535, 16}, 1, false},
    };
    platform::VirtualTimerService clock;
    brevalo::Services::current().timers = &clock;
    QTemporaryDir dir;
    BannerImageView view;
    view.resize(600, 100);
    view.setLargestDrawnSize(QSize(800, 100));
    // Starts as an invalid size. The first row is an accepted one, so a real size is on record
    // before a refused row is compared with it.
    QSize onShow;
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1x%2, %3 frames")
                         .arg(row.size.width())
                         .arg(row.size.height())
                         .arg(row.frames)
                         .toStdString());
        // The rows share one file name, so the path can't tell which picture the view holds; its
        // size can.
        const QString path = writeFile(dir, QStringLiteral("banner.gif"), handMadeGif(row.size, row.frames));
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(view.setPictureFile(path), row.shown);
        // A refused picture leaves the one on show.
        if (row.shown)
            onShow = row.size;
        EXPECT_EQ(view.pictureSize(), onShow);
    }
    // The built-in pictures go through the same view with the same limits and have to pass them.
    for (const QString& name : brevalo::HouseBanners::standardBanners()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(view.setPictureFile(brevalo::HouseBanners::bannerFromName(name)));
    }
}

// A catalogue banner that the banner refuses is treated as a download that failed: a house banner shows
// and no impression is counted.
TEST(BannerPictureBounds, ARefusedCatalogueBannerCountsAsAFailedDownload)
{
    adstest::CatalogueWorld world;
    // Set before the client downloads, since these are the bytes the catalogue serves as its
    // banner.
    world.gifBytes = handMadeGif({4000, 4000}, 40);
    platform::VirtualTimerService& clock = world.clock;
    brevalo::Services& services = brevalo::Services::current();
    services.timers = &clock;
    auto client = std::make_shared<brevalo::AdsDownloader>(world.environment());
    // The spy is attached before the event loop runs again; a signal sent earlier would be missed
    // and the wait below would time out.
    QSignalSpy names(client.get(), &brevalo::AdsDownloader::namesLoaded);
    ASSERT_TRUE(adstest::spinUntil([&] { return names.size() == 1; }));
    QSignalSpy downloaded(client.get(), &brevalo::AdsDownloader::bannerDownloaded);
    world.randoms = {0, 0};
    client->downloadBanner();
    ASSERT_TRUE(adstest::spinUntil([&] { return downloaded.size() == 1; }));
    // The banner gets this very client, with its download finished, instead of a new one that
    // would have to start over.
    services.makeDownloader = [client] { return client; };

    QMainWindow window;
    showHost(window);
    auto banner = brevalo::BannerController::addBannerToWindow(&window);
    // A constant source makes the choice repeatable: 1 picks bannerPallaventa, whose address is
    // entry 1 of the list checked below.
    banner->setRandomSource([] { return quint32(1); });
    banner->setHeight(100.0);
    ASSERT_TRUE(adstest::spinUntil([&] { return !banner->selectBanner().isEmpty(); }));
    EXPECT_EQ(banner->selectBanner(), QStringLiteral("bannerPallaventa"));
    EXPECT_EQ(banner->currentURL(), brevalo::HouseBanners::urlForStandardBanners()[1]);
    EXPECT_TRUE(banner->view()->isVisible());
    // A 600 × 100 picture at height 100 is 600 wide. Centred in 800 that leaves (800 - 600) / 2 =
    // 100 at the left, and at the bottom edge y is 600 - 100 = 500.
    EXPECT_EQ(banner->view()->geometry(), QRect(100, 500, 600, 100));
    // An impression would be requested asynchronously, so a late one gets time to arrive before
    // the count is taken.
    adstest::spinFor(100);
    EXPECT_EQ(world.countRequests("/imp/"), 0);
}

// A catalogue picture that the banner refuses changes nothing on screen: the house banner on show stays
// with its picture, rotation after rotation, whatever is wrong with the catalogue's file.
TEST(BannerPictureBounds, ARefusedCataloguePictureLeavesTheHouseBannerOnShow)
{
    struct Row {
        const char* name;
        QByteArray bytes;
    };
    // Two rows break a limit and two can't be decoded. The last keeps the first 40 bytes of a GIF
    // whose size and frame count would pass, so only its missing data can get it refused.
    const std::vector<Row> rows = {
        {"far too large", handMadeGif({4000, 4000}, 40)},
        {"too many frames", handMadeGif({600, 100}, 251)},
        {"not a picture", QByteArray("no picture in here")},
        {"no frame that decodes", handMadeGif({600, 100}, 2).left(40)},
    };
    adstest::CatalogueWorld world;
    // The client downloads the first row's picture; the loop below then overwrites the cached file
    // in place.
    world.gifBytes = rows.front().bytes;
    brevalo::Services& services = brevalo::Services::current();
    services.timers = &world.clock;
    auto client = std::make_shared<brevalo::AdsDownloader>(world.environment());
    QSignalSpy names(client.get(), &brevalo::AdsDownloader::namesLoaded);
    ASSERT_TRUE(adstest::spinUntil([&] { return names.size() == 1; }));
    QSignalSpy downloaded(client.get(), &brevalo::AdsDownloader::bannerDownloaded);
    client->downloadBanner();
    ASSERT_TRUE(adstest::spinUntil([&] { return downloaded.size() == 1; }));
    services.makeDownloader = [client] { return client; };

    QMainWindow window;
    showHost(window);
    auto banner = brevalo::BannerController::addBannerToWindow(&window);
    banner->setRandomSource([] { return quint32(1); });
    banner->setHeight(100.0);
    ASSERT_TRUE(adstest::spinUntil([&] { return !banner->selectBanner().isEmpty(); }));
    const QString house = brevalo::HouseBanners::bannerFromName(QStringLiteral("bannerPallaventa"));
    auto* image = banner->view()->findChild<BannerImageView*>("bannerImage");
    ASSERT_EQ(image->picturePath(), house);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The catalogue's file, as the client hands it to the banner.
        ASSERT_FALSE(writeFile(world.cacheDir, QStringLiteral("banner_a.gif"), row.bytes).isEmpty());
        for (int rotation = 1; rotation <= 3; ++rotation) {
            SCOPED_TRACE(rotation);
            // Advances by the interval the banner last chose, read anew for each rotation, so that
            // its timer comes due. The cast makes the product 64 bits wide.
            world.clock.advance(qint64(banner->lastIntervalSeconds()) * 1000);
            adstest::spinFor(20);
            EXPECT_EQ(banner->selectBanner(), QStringLiteral("bannerPallaventa"));
            EXPECT_TRUE(image->hasPicture()) << "the banner lost its picture";
            // Compared as std::string so that a failure prints readable paths.
            EXPECT_EQ(image->picturePath().toStdString(), house.toStdString());
            EXPECT_TRUE(banner->view()->isVisible());
        }
    }
    EXPECT_EQ(world.countRequests("/imp/"), 0);
}

// A picture of 4000 × 4000 and 40 frames (whose data are nearly empty, so that the file is small; the
// cost lies in the size the frames declare).
TESTENV_CHILD(showHugeBanner)
{
    platform::VirtualTimerService clock;
    brevalo::Services::current().timers = &clock;
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("huge.gif"), handMadeGif({4000, 4000}, 40));
    QWidget window;
    window.resize(800, 600);
    auto* view = new BannerImageView(&window);
    view->setGeometry(100, 500, 600, 100);
    view->setLargestDrawnSize(QSize(800, 100));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 3;
    // Taken once the window is exposed, so the cost of showing it isn't counted. The peak never
    // falls, so even a buffer that is freed at once shows in the difference.
    const qint64 before = testenv::peakMemoryBytes();
    const bool shown = view->setPictureFile(path);
    // Painting and then moving the clock 40 times gives a picture of 40 frames the chance to
    // decode them, should it have been accepted.
    for (int i = 0; i < 40; ++i) {
        (void)view->grab();
        clock.advance(100);
    }
    std::printf("shown=%d grew=%lld\n", shown ? 1 : 0, static_cast<long long>(testenv::peakMemoryBytes() - before));
    std::fflush(stdout);
    return 0;
}

// Runs in a child because a peak belongs to the whole process: whatever was allocated there before
// would hide the growth.
TEST(BannerPictureBounds, AFourThousandSquareBannerCostsLittleMemory)
{
    const testenv::ChildResult child = testenv::runChild(QStringLiteral("showHugeBanner"));
    ASSERT_FALSE(child.crashed) << child.err.toStdString();
    ASSERT_EQ(child.exitCode, 0) << child.err.toStdString();
    const QByteArray out = child.out.trimmed();
    EXPECT_TRUE(out.contains("shown=0")) << out.toStdString();
    // Skips the five characters of "grew=" and reads to the end, so that number has to stay last
    // in the child's line.
    const qint64 grew = out.mid(out.indexOf("grew=") + 5).toLongLong();
    if (testenv::kMemoryBoundsApply) {
        // The bound is 16 × 1048576 = 16777216 bytes, while one frame at four bytes a pixel needs
        // 4000 × 4000 × 4 = 64000000.
        EXPECT_LT(grew, 16LL << 20) << "a decoded frame of 4000 x 4000 alone takes 64 MB";
    }
}

// The house pictures (600 × 100) show in a banner of any height, a catalogue picture of that size only
// in one at least a quarter as high.
TEST(BannerPictureBounds, HousePicturesShowAtAnyHeight)
{
    adstest::CatalogueWorld world;
    world.online = false;  // an empty cache: house banners only
    brevalo::Services& services = brevalo::Services::current();
    services.timers = &world.clock;
    std::shared_ptr<brevalo::AdsDownloader> client = world.makeClient();
    services.makeDownloader = [client] { return client; };
    QMainWindow window;
    showHost(window);
    auto banner = brevalo::BannerController::addBannerToWindow(&window);
    banner->setHeight(20.0);
    ASSERT_TRUE(adstest::spinUntil([&] { return !banner->selectBanner().isEmpty(); }));
    EXPECT_TRUE(banner->view()->isVisible());
    // Height 20 is a fifth of 100, so the width becomes 600 / 5 = 120.
    EXPECT_EQ(banner->view()->geometry().size(), QSize(120, 20));
    // The same size as a catalogue picture is five times what is drawn at height 20 and fails; at
    // 25 it is exactly four times and passes.
    EXPECT_FALSE(BannerImageView::picturePasses({600, 100}, 1, {800, 20}));
    EXPECT_TRUE(BannerImageView::picturePasses({600, 100}, 1, {800, 25}));
}
