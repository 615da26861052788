/*
 * Runs the ad client against a loopback server and follows a catalogue from request to cached
 * media. A client asks for the catalogue on creation, looks up the app names, then picks an entry
 * by weight and downloads its files, recording it in "savedAds". Retry waits and deadlines run on
 * a virtual clock that moves only when a test advances it, while network traffic needs the real
 * event loop to spin. Tests therefore alternate between advancing the clock and spinning. The
 * failure tests cover bad replies, endless streams, redirects, unsuitable files and quitting
 * during a look-up.
 */
#include "AdsCacheInfoStorage.h"
#include "AdsDownloader.h"
#include "Network.h"
#include "PeakMemory.h"
#include "support/CatalogueWorld.h"

#include <platform/Bundle.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>

#include "TestEnv.h"

#include <algorithm>
#include <atomic>

using adstest::CatalogueWorld;
using brevalo::AdsDownloader;
using Reply = LoopbackHttpServer::Reply;

namespace {

// A bundle without "TallyvaneAppId", so the client sends the default application id.
class BareBundle {
public:
    // The main root is shared by the whole process, so a test creates this object before its
    // client. The fresh temporary folder is empty, which is what leaves the id undefined.
    BareBundle() { platform::Bundle::setMainRoot(dir_.path()); }

private:
    QTemporaryDir dir_;
};

// The count is a total since the spy was attached, not a number of further replies: a test that
// has already seen one passes 2 to wait for the next. Success and failure both count, so callers
// check the signal's argument themselves.
bool waitForCatalogue(AdsDownloader& client, QSignalSpy& finished, int count = 1)
{
    (void)client;
    return adstest::spinUntil([&] { return finished.size() >= count; });
}

// Gives back a client whose catalogue has arrived and whose names are filled in, so a test can
// pick entries at once. The spy may be attached after creation because the reply can only be
// handled once the event loop spins.
std::unique_ptr<AdsDownloader> readyClient(CatalogueWorld& world)
{
    auto client = world.makeClient();
    QSignalSpy names(client.get(), &AdsDownloader::namesLoaded);
    EXPECT_TRUE(adstest::spinUntil([&] { return names.size() == 1; }));
    return client;
}

}  // namespace

TEST(CatalogueClient, RequestBodyMatchesTheTemplateByteForByte)
{
    BareBundle bundle;
    CatalogueWorld world;
    adstest::ConsoleCapture console;
    auto client = world.makeClient();
    QSignalSpy finished(client.get(), &AdsDownloader::catalogueFinished);
    ASSERT_TRUE(waitForCatalogue(*client, finished));

    const auto requests = world.server.requests();
    ASSERT_GE(requests.size(), 1);
    const LoopbackHttpServer::Request& post = requests.first();
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.target, "/mac/5");
    // The spaces around the colons and the order of the keys are part of what is compared, so
    // building the body with a general JSON writer would fail here. The two raw strings join into
    // one line without a break.
    const QByteArray expected = R"({"os" : "mac","device_id" : "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0",)"
                                R"("type" : 2,"app_id" : "mac.000000.mac-store","v" : "3.2.0","ad_size" : "1"})";
    EXPECT_EQ(post.body, expected);
    EXPECT_EQ(post.header("Content-Length"), QByteArray::number(expected.size()));
    // The client prints "load" once for each catalogue request, which lets the tests count
    // requests even when no server is reached.
    EXPECT_EQ(console.count(QStringLiteral("load")), 1);
    EXPECT_TRUE(finished.first().first().toBool());
    ASSERT_TRUE(client->replyJSON().has_value());
    EXPECT_EQ(client->replyJSON()->value("banners").toList().size(), 2);
}

TEST(CatalogueClient, InsertedValuesAreJsonEscaped)
{
    BareBundle bundle;
    struct Row {
        const char* name;
        QString deviceId;
        QByteArray inBody;
    };
    const std::vector<Row> rows = {
        {"no device id", QString(), R"x("device_id" : "(null)",)x"},
        {"quote and backslash", QStringLiteral("a\"b\\c"), R"("device_id" : "a\"b\\c",)"},
        {"control and non-ASCII", QStringLiteral("x\ny\u00fc"), R"("device_id" : "x\u000ay\u00fc",)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CatalogueWorld world;
        AdsDownloader::Environment env = world.environment();
        env.deviceId = [&row] { return row.deviceId; };
        AdsDownloader client(env);
        // The body can be read without waiting for a reply, since it is built from the environment
        // alone.
        EXPECT_TRUE(client.generateRequest().contains(row.inBody)) << client.generateRequest().toStdString();
    }
}

TEST(CatalogueClient, FailedRepliesGiveNoReplyAndRetryOnTheVirtualClock)
{
    BareBundle bundle;
    struct Row {
        const char* name;
        std::optional<Reply> reply;  // none: connection refused
    };
    const std::vector<Row> rows = {
        {"status 500 with a catalogue body", Reply::withStatus(500, R"({"banners":[],"video":[]})")},
        {"array at the top", Reply::ok("[1,2,3]")},
        {"garbage", Reply::ok("<html>oops")},
        {"empty body", Reply::ok("")},
        {"refused connection", std::nullopt},
    };
    for (const Row& row : rows) {
        // Banner and video have different first waits, so each kind of failure is tried with both,
        // each time with a new world and a clock of its own.
        for (const bool banner : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (banner ? ", banner" : ", video"));
            CatalogueWorld world;
            world.catalogueReply = row.reply;
            AdsDownloader::Environment env = world.environment();
            // A missing reply in the row means that nothing may listen at the address, so the
            // client is pointed at a refusing one instead of the world's server.
            if (!row.reply)
                env.catalogueBaseUrl = adstest::refusedUrl().toString();
            adstest::ConsoleCapture console;
            AdsDownloader client(env);
            QSignalSpy finished(&client, &AdsDownloader::catalogueFinished);
            ASSERT_TRUE(waitForCatalogue(client, finished));
            EXPECT_FALSE(finished.first().first().toBool());
            EXPECT_FALSE(client.replyJSON().has_value());
            EXPECT_EQ(console.count(QStringLiteral("load")), 1);

            // Only one request has failed so far, so the wait is still the plain constant;
            // doubling would start with the second failure.
            const int delay = banner ? AdsDownloader::kBannerNoReplyRetryMs : AdsDownloader::kVideoNoReplyRetryMs;
            for (int i = 0; i < 3; ++i)  // asking again while a retry waits adds none
                banner ? client.downloadBanner() : client.downloadVideo();
            // One millisecond before the wait ends nothing may happen. Advancing the clock sends
            // no network traffic by itself, so the short real spin gives a request made too early
            // the time to finish and be counted.
            world.clock.advance(delay - 1);
            adstest::spinFor(30);
            EXPECT_EQ(finished.size(), 1);
            world.clock.advance(1);
            ASSERT_TRUE(waitForCatalogue(client, finished, 2));
            // Had the three calls above queued three retries, the extra requests would show up
            // during this spin.
            adstest::spinFor(30);
            EXPECT_EQ(finished.size(), 2);
            EXPECT_EQ(console.count(QStringLiteral("load")), 2);
            // The follow-up of the retried request asked again, so one more retry waits.
            EXPECT_EQ(world.clock.pendingCount(), 1);
        }
    }
}

TEST(CatalogueClient, NamesComeFromTheLookUpServiceWithAPercentEncodedId)
{
    CatalogueWorld world;
    auto client = readyClient(world);
    const QVariantList banners = client->replyJSON()->value("banners").toList();
    ASSERT_EQ(banners.size(), 2);
    // The names in the catalogue carry the prefix "Web ", while the direct look-up below, called
    // with false, gives the bare name.
    EXPECT_EQ(banners[0].toMap().value("ZAVAppName").toString(), QStringLiteral("Web ExampleApp"));
    EXPECT_EQ(banners[1].toMap().value("ZAVAppName").toString(), QStringLiteral("Web SecondOne"));
    EXPECT_EQ(client->replyJSON()->value("video").toList()[0].toMap().value("ZAVAppName").toString(),
              QStringLiteral("Web ExampleApp"));
    EXPECT_EQ(world.countRequests("/lookup?id=11"), 1) << "a link shared by a banner and a video is looked up once";

    QString name;
    // Everything after the id marker is sent as the id, query included, and the marker is found in
    // capitals too. It must be percent-encoded, or "&x=" would become a second parameter of the
    // look-up itself: "?" becomes %3F, "=" %3D, "&" %26 and the blank %20.
    client->lookUpAppName(QStringLiteral("https://store.example.com/app/ID99?mt=12&x=a b"), false,
                          [&name](const QString& n) { name = n; });
    ASSERT_TRUE(adstest::spinUntil([&] { return !name.isEmpty(); }));
    EXPECT_EQ(world.countRequests("/lookup?id=99%3Fmt%3D12%26x%3Da%20b"), 1);
    EXPECT_EQ(name, QStringLiteral("SecondOne"));
}

TEST(CatalogueClient, AFailedLookUpGivesTheNameNull)
{
    CatalogueWorld world;
    AdsDownloader::Environment env = world.environment();
    env.lookupBaseUrl = adstest::refusedUrl().toString();
    AdsDownloader client(env);
    QSignalSpy names(&client, &AdsDownloader::namesLoaded);
    // The signal still comes when the look-ups fail, so code waiting for the names is not held up
    // for ever by an unreachable service.
    ASSERT_TRUE(adstest::spinUntil([&] { return names.size() == 1; }));
    EXPECT_EQ(client.replyJSON()->value("banners").toList()[0].toMap().value("ZAVAppName").toString(),
              QStringLiteral("Web null"));
}

TEST(CatalogueClient, WeightedPickUsesTheRandomSource)
{
    CatalogueWorld world;
    auto client = readyClient(world);
    // The expected picks fit weights of 3 and 1 with the random number taken modulo their sum, 4:
    // 0, 1 and 2 fall to the first banner and 3 to the second, then 4 wraps to 0 and 7 to 3. The
    // last two characters of the market link tell the banners apart.
    world.randoms = {0, 1, 2, 3, 4, 7};
    QStringList picked;
    for (int i = 0; i < 6; ++i)
        picked.append(
            client->getInfoObjectWithConsideringWeightForKey("banners")->value("market_url").toString().right(2));
    EXPECT_EQ(picked, (QStringList{"11", "11", "11", "22", "11", "22"}));
    // A key without a list gives no value, so callers must test the result before using it.
    EXPECT_FALSE(client->getInfoObjectWithConsideringWeightForKey("missing").has_value());
}

TEST(CatalogueClient, ACatalogueRequestMadeWhileOneRunsGetsItsFollowUpAfterThatReply)
{
    CatalogueWorld world;
    auto client = world.makeClient();  // its first request is on the way
    QSignalSpy finished(client.get(), &AdsDownloader::catalogueFinished);
    int followUps = 0;
    bool hadReply = false;
    // This call arrives before any event has been handled, so the first request is still running.
    // The client must keep the block and run it after that reply, without sending a second
    // request.
    client->downloadJSONWithComplitionBlock([&] {
        ++followUps;
        hadReply = client->replyJSON().has_value();
    });
    ASSERT_TRUE(waitForCatalogue(*client, finished));
    adstest::spinFor(30);
    EXPECT_EQ(followUps, 1);
    // The block ran after the reply had been stored, so a follow-up may read the catalogue
    // straight away.
    EXPECT_TRUE(hadReply);
    EXPECT_EQ(world.countRequests("/mac/5"), 1);
}

TEST(CatalogueClient, BannerPreparationDownloadsThePickIntoTheCacheFolder)
{
    CatalogueWorld world;
    auto client = readyClient(world);
    QSignalSpy downloaded(client.get(), &AdsDownloader::bannerDownloaded);
    world.randoms = {3};  // the second banner
    // The first call finds no file for the pick, so it gives an invalid URL and starts the
    // download. The information about the pick is there before the file is, as the next check
    // shows.
    EXPECT_FALSE(client->bannerURL().isValid());
    EXPECT_EQ(client->bannerInfo().value("market_url").toString(),
              QStringLiteral("https://store.example.com/app/id22"));
    ASSERT_TRUE(adstest::spinUntil([&] { return downloaded.size() == 1; }));

    const QString file = world.cacheDir.filePath("banner_b.gif");
    EXPECT_EQ(client->bannerURL(), QUrl::fromLocalFile(file));
    EXPECT_EQ(client->linkBannerURL(), QUrl("https://store.example.com/app/id22"));
    QFile bytes(file);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes.readAll(), world.mediaFor("/media/banner_b.gif"));
    EXPECT_FALSE(world.gifBytes.isEmpty());
    // The cache holds only the banner that was downloaded, not the whole catalogue, and stores it
    // with its looked-up name so that it can be shown offline.
    const auto cached = brevalo::AdsCacheInfoStorage::cacheInfo(world.cacheDir.filePath("savedAds"));
    ASSERT_TRUE(cached.has_value());
    ASSERT_EQ(cached->value("banners").toList().size(), 1);
    EXPECT_EQ(cached->value("banners").toList()[0].toMap().value("ZAVAppName").toString(),
              QStringLiteral("Web SecondOne"));

    // A file already on disk is used at once, without fetching it again.
    world.randoms = {3};
    const int mediaRequests = world.countRequests("/media/");
    EXPECT_EQ(client->bannerURL(), QUrl::fromLocalFile(file));
    EXPECT_EQ(world.countRequests("/media/"), mediaRequests);
}

TEST(CatalogueClient, AnErrorPageNeverBecomesACachedFile)
{
    CatalogueWorld world;
    auto client = readyClient(world);
    struct Row {
        const char* name;
        Reply reply;
    };
    const std::vector<Row> rows = {
        {"404 page", Reply::withStatus(404, "<html>not found</html>")},
        {"500 page", Reply::withStatus(500, "<html>broken</html>")},
        {"200 without body", Reply::ok("", "image/gif")},
    };
    int i = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The queued reply answers the next request that reaches the server, so each turn must
        // finish its download before the following row queues its own.
        world.server.enqueue(row.reply);
        // The outer optional tells whether the callback has run, the inner one whether it was
        // given a file. With a single optional, a failure would look the same as still waiting.
        std::optional<std::optional<QUrl>> result;
        const QUrl url = world.server.url(QStringLiteral("/media/error_%1.gif").arg(i++));
        client->downloadDataToCacheDirectoryFromURL(url, [&result](const std::optional<QUrl>& file) { result = file; });
        ASSERT_TRUE(adstest::spinUntil([&] { return result.has_value(); }));
        EXPECT_FALSE(result->has_value());
        EXPECT_FALSE(QFile::exists(world.cacheDir.filePath(url.fileName())));
    }
    // Hidden files are listed too, so a partial file left behind under a dotted name would be
    // found as well.
    EXPECT_EQ(QDir(world.cacheDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST(CatalogueClient, DownloadsStayInsideTheCacheFolder)
{
    // The cache folder lies one level down in a folder that belongs to the test, so a file written
    // through ".." would land where the listing at the end sees it.
    QTemporaryDir outer;
    const QString cacheFolder = outer.filePath("cache");
    QDir().mkpath(cacheFolder);
    CatalogueWorld world;
    AdsDownloader::Environment env = world.environment();
    env.cacheFolder = cacheFolder;
    AdsDownloader client(env);
    QSignalSpy names(&client, &AdsDownloader::namesLoaded);
    ASSERT_TRUE(adstest::spinUntil([&] { return names.size() == 1; }));
    // Writes a real "savedAds" first, so that the download of "/media/savedAds" has something to
    // overwrite. Its bytes are kept for comparison at the end.
    client.cacheStorage().addBannerInfo(QVariantMap{{"img", "kept"}});
    const QByteArray savedAds = [&] {
        QFile f(cacheFolder + "/savedAds");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(savedAds.isEmpty());

    const QStringList paths = {
        "/media/banner_12.gif", "/media/..%2F..%2F.profile", "/media/", "/", "/media/a/..", "/media/.hidden",
        "/media/savedAds"};
    QStringList written;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        std::optional<std::optional<QUrl>> result;
        // The path is appended to the encoded root address, less its final slash, so that "%2F"
        // reaches the client as written instead of being encoded a second time.
        const QUrl url = QUrl::fromEncoded(world.server.url("/").toEncoded().chopped(1) + path.toLatin1());
        client.downloadDataToCacheDirectoryFromURL(url, [&result](const std::optional<QUrl>& file) { result = file; });
        ASSERT_TRUE(adstest::spinUntil([&] { return result.has_value(); }));
        ASSERT_TRUE(result->has_value()) << "served with 200 and a body";
        const QFileInfo info((*result)->toLocalFile());
        EXPECT_EQ(info.absolutePath(), QFileInfo(cacheFolder).absoluteFilePath());
        written.append(info.fileName());
    }
    EXPECT_EQ(written.first(), QStringLiteral("banner_12.gif"));
    for (qsizetype i = 1; i < written.size(); ++i)
        EXPECT_TRUE(written[i].startsWith("media-")) << written[i].toStdString();
    // The outer folder must still hold the cache folder and nothing else, hidden entries included.
    EXPECT_EQ(QDir(outer.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"cache"});
    QFile f(cacheFolder + "/savedAds");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), savedAds);
}

TEST(CatalogueClient, VideoPreparationDownloadsTheVideoAndItsEndPicture)
{
    CatalogueWorld world;
    auto client = readyClient(world);
    QSignalSpy prepared(client.get(), &AdsDownloader::videoPrepared);
    client->downloadVideo();
    // One signal covers both files: by the time it comes, the video and its end picture each have
    // a local URL.
    ASSERT_TRUE(adstest::spinUntil([&] { return prepared.size() == 1; }));
    EXPECT_EQ(client->videoURL(), QUrl::fromLocalFile(world.cacheDir.filePath("clip_a.mp4")));
    EXPECT_EQ(client->interstitialVideoURL(), QUrl::fromLocalFile(world.cacheDir.filePath("end_a.png")));
    EXPECT_EQ(client->linkVideoURL(), QUrl("https://store.example.com/app/id11"));
    EXPECT_EQ(client->videoInfo().value("ZAVAppName").toString(), QStringLiteral("Web ExampleApp"));
    const auto cached = brevalo::AdsCacheInfoStorage::cacheInfo(world.cacheDir.filePath("savedAds"));
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->value("video").toList().size(), 1);
}

TEST(CatalogueClient, OfflineTheCacheIsTheCatalogue)
{
    CatalogueWorld world;
    // Set before the client exists, because the client decides on creation whether to ask the
    // server or to read the cache.
    world.online = false;
    {
        brevalo::AdsCacheInfoStorage seed(world.cacheDir.filePath("savedAds"));
        seed.addBannerInfo(QVariantMap{
            {"market_url", "https://store.example.com/app/id5"}, {"weight", 2}, {"ZAVAppName", "Web Five"}});
    }
    auto client = world.makeClient();
    adstest::spinFor(50);
    // The short spin before this gives a wrongly sent request time to arrive.
    EXPECT_EQ(world.server.requestCount(), 0);
    ASSERT_TRUE(client->replyJSON().has_value());
    EXPECT_EQ(client->getInfoObjectWithConsideringWeightForKey("banners")->value("ZAVAppName").toString(),
              QStringLiteral("Web Five"));
    // The names of this run's reply never load offline: the banner waits for them every half second.
    EXPECT_FALSE(client->bannerURL().isValid());
    EXPECT_EQ(world.clock.pendingCount(), 1);
    // Four waits pass, and one timer is still pending: an expired wait starts exactly one new one,
    // so the timers neither pile up nor die out.
    world.clock.advance(AdsDownloader::kNamesPendingRetryMs * 4);
    EXPECT_EQ(world.clock.pendingCount(), 1);
    EXPECT_EQ(world.server.requestCount(), 0);
}

// A name look-up waited for on a worker thread must not hold up the end of the program: the program
// waits for its worker threads when it ends.
TESTENV_CHILD(quitDuringAHangingLookUp)
{
    adstest::CatalogueWorld world;
    // Look-ups are held open without an answer. The catalogue gets status 500, so the client has
    // no entries whose names it would look up, and the call on the worker thread is the one that
    // hangs.
    world.server.setHandler([](const LoopbackHttpServer::Request& request) {
        return request.target.startsWith("/lookup") ? LoopbackHttpServer::Reply::hang()
                                                    : LoopbackHttpServer::Reply::withStatus(500);
    });
    auto client = world.makeClient();
    // Written on the worker thread and read on the main thread, hence atomic.
    std::atomic<bool> started{false};
    QThreadPool::globalInstance()->start([&client, &started] {
        started = true;
        (void)client->appNameFromMarketLink(QStringLiteral("/app/id42"), false);
    });
    // Quitting has an effect only while the event loop runs, so it is posted to start inside
    // exec(). It waits until the look-up has reached the server; quitting earlier would not test a
    // look-up in progress.
    QTimer::singleShot(0, [&] {
        adstest::spinUntil([&] { return started && world.countRequests("/lookup") > 0; });
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    // Must come before the client goes out of scope, since the worker holds a reference to it.
    // This is also where a look-up that did not give up would block the child.
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}

TEST(CatalogueClient, QuittingDoesNotWaitForAHangingLookUp)
{
    // Without giving up at quit, the look-up would hold the child for 35 s.
    const testenv::ChildResult child = testenv::runChild(QStringLiteral("quitDuringAHangingLookUp"), {}, 20000);
    EXPECT_FALSE(child.crashed) << "the child was still waiting when it was stopped";
    EXPECT_EQ(child.exitCode, 0) << child.err.toStdString();
}

namespace {

// Pieces of 64 KiB for ever.
QByteArray endless(qint64)
{
    return QByteArray(64 * 1024, 'z');
}

}  // namespace

// A catalogue reply that never ends (chunked, or one byte a second) fails at its byte limit or its
// deadline; the next request to a sound server gets the catalogue.
TEST(CatalogueClient, AnEndlessOrTricklingCatalogueReplyFailsAndTheNextRequestWorks)
{
    struct Row {
        const char* name;
        Reply reply;
        qint64 advanceMs;  // on the virtual clock, once the reply is flowing
    };
    // The first row leaves the clock alone, so only the byte limit can end it. The second sends
    // too little to reach that limit, so only the deadline can.
    const std::vector<Row> rows = {
        {"endless chunked reply", Reply::streamed(endless, 0, true), 0},
        {"one byte a second", Reply::streamed([](qint64) { return QByteArray("{"); }, 1000, false),
         brevalo::Network::kDeadlineMs},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CatalogueWorld world;
        world.catalogueReply = row.reply;
        // Measured before the client starts, so that the growth checked below includes whatever it
        // buffers of the reply.
        const qint64 before = testenv::peakMemoryBytes();
        auto client = world.makeClient();
        QSignalSpy finished(client.get(), &AdsDownloader::catalogueFinished);
        ASSERT_TRUE(world.server.waitForRequests(1));
        if (row.advanceMs) {
            adstest::spinFor(200);
            EXPECT_EQ(finished.size(), 0) << "a trickle fails at its deadline only";
            world.clock.advance(row.advanceMs);
        }
        // The endless reply fails at its byte limit: the virtual clock never reaches the deadline.
        ASSERT_TRUE(waitForCatalogue(*client, finished));
        EXPECT_FALSE(finished.first().first().toBool());
        EXPECT_FALSE(client->replyJSON().has_value());
        // The bound is 100 MiB, 104,857,600 bytes. It shows that an endless reply is not collected
        // in memory without limit.
        EXPECT_TRUE(testenv::grewLessThan(before, 100LL << 20)) << testenv::peakMemoryBytes() - before;

        // Without a reply of its own the world serves its normal catalogue again. The same client
        // is used, which shows that a reply cut short does not block the next request.
        world.catalogueReply.reset();
        client->downloadJSONWithComplitionBlock();
        ASSERT_TRUE(waitForCatalogue(*client, finished, 2));
        EXPECT_TRUE(finished.last().first().toBool());
    }
}

// A video that never ends is cut at its limit and leaves no file, not even a partial one.
TEST(CatalogueClient, AnEndlessDownloadFailsAtItsLimitAndLeavesNoFile)
{
    CatalogueWorld world;
    auto client = readyClient(world);
    world.server.enqueue(Reply::streamed(endless, 0, false));
    const qint64 before = testenv::peakMemoryBytes();
    std::optional<std::optional<QUrl>> result;
    // The caller passes the byte limit for this download, here the one for videos.
    client->downloadDataToCacheDirectoryFromURL(
        world.server.url("/media/endless.mp4"), [&result](const std::optional<QUrl>& file) { result = file; },
        brevalo::Network::kMaxVideoBytes);
    ASSERT_TRUE(adstest::spinUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->has_value());
    // The folder was empty before, as nothing had been picked yet, so any file found here would
    // come from the cut download.
    EXPECT_EQ(QDir(world.cacheDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_TRUE(testenv::grewLessThan(before, 100LL << 20)) << testenv::peakMemoryBytes() - before;
}

// A redirect to plain http on another host is never followed. The network manager's proxy is the
// loopback server, so a followed redirect would reach it as a request for the other host.
TEST(CatalogueClient, ARedirectToPlainHttpOnAnotherHostIsNotFollowed)
{
    LoopbackHttpServer server;
    server.setHandler([&server](const LoopbackHttpServer::Request& request) {
        // Requests sent through a proxy carry the full address as their target, so the start is
        // recognised by its ending. For the same reason a followed redirect would show
        // "far.example" in its target.
        if (request.target.endsWith("/start"))
            return Reply::redirect(302, QByteArray("http://far.example:") + QByteArray::number(server.port()) + "/x");
        return Reply::ok("followed");
    });
    brevalo::Network::manager().setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", server.port()));
    QNetworkReply* reply = brevalo::Network::get(server.url("/start"));
    ASSERT_NE(reply, nullptr);
    ASSERT_TRUE(adstest::spinUntil([reply] { return reply->isFinished(); }));
    EXPECT_FALSE(brevalo::Network::succeeded(reply));
    // A followed redirect could arrive a little later, so the server gets some time before its
    // requests are counted.
    adstest::spinFor(100);
    for (const auto& request : server.requests())
        EXPECT_FALSE(request.target.contains("far.example")) << request.target.constData();
    EXPECT_EQ(server.requestCount(), 1);
    // The manager is shared by all requests in the process. Left in place, the proxy would send
    // later tests to a server that no longer exists.
    brevalo::Network::manager().setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    reply->deleteLater();
}

namespace {

// Runs the client on the virtual clock in steps of 100 ms, each step waiting for the catalogue request
// that it started; calls `everyStep` first. Ends at `untilMs`.
void runClientUntil(CatalogueWorld& world, AdsDownloader& client, qint64 untilMs,
                    const std::function<void()>& everyStep = {})
{
    while (world.clock.nowMs() < untilMs) {
        if (everyStep)
            everyStep();
        world.clock.advance(100);
        ASSERT_TRUE(adstest::spinUntil([&] { return !client.isCatalogueRequestRunning(); }));
    }
}

}  // namespace

TEST(CatalogueClient, RetryWaitsDoubleAfterTheSecondFailureInARowUpToTenMinutes)
{
    struct Row {
        int firstMs;
        int failures;
        qint64 waitMs;
    };
    // The wait is the first wait doubled once for each failure after the first, capped at 600,000
    // ms. After 11 failures, 500 ms has doubled ten times to 512,000; a twelfth would give
    // 1,024,000 and meets the cap. Zero failures count like one. The rows with 1000 and 1 << 30
    // failures make sure that the doubling stops at the cap and does not overflow.
    const std::vector<Row> rows = {
        {500, 0, 500},      {500, 1, 500},      {500, 2, 1000},       {500, 3, 2000},
        {500, 11, 512'000}, {500, 12, 600'000}, {500, 1000, 600'000}, {2000, 1, 2000},
        {2000, 2, 4000},    {2000, 9, 512'000}, {2000, 10, 600'000},  {2000, 1 << 30, 600'000},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AdsDownloader::noReplyRetryMs(row.firstMs, row.failures), row.waitMs)
            << row.firstMs << " after " << row.failures;
}

// Every kind of failed reply counts, a reply cut at its byte limit too; a reply that parses starts again
// from the first waits.
TEST(CatalogueClient, FailedCataloguesInARowDoubleTheWaitAndASuccessResetsIt)
{
    BareBundle bundle;
    struct Row {
        const char* name;
        std::optional<Reply> reply;  // none: connection refused
    };
    const std::vector<Row> rows = {
        {"status 500", Reply::withStatus(500, "{}")},
        {"garbage", Reply::ok("<html>oops")},
        {"cut for size", Reply::streamed(endless, 0, true)},
        {"refused connection", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CatalogueWorld world;
        world.catalogueReply = row.reply;
        AdsDownloader::Environment env = world.environment();
        if (!row.reply)
            env.catalogueBaseUrl = adstest::refusedUrl().toString();
        AdsDownloader client(env);
        QSignalSpy finished(&client, &AdsDownloader::catalogueFinished);
        ASSERT_TRUE(waitForCatalogue(client, finished));
        EXPECT_EQ(client.catalogueFailures(), 1);

        // The video's first retry keeps its half second; each failure after it doubles the wait.
        client.downloadVideo();
        qint64 wait = AdsDownloader::kVideoNoReplyRetryMs;
        // The waits tested are 500, 1000, 2000 and 4000 ms, leading to failures 2 to 5. Each is
        // checked from both sides, with nothing one millisecond early and a request on time.
        for (int failures = 2; failures <= 5; ++failures) {
            world.clock.advance(wait - 1);
            adstest::spinFor(20);
            ASSERT_EQ(finished.size(), failures - 1) << "asked again before " << wait << " ms";
            world.clock.advance(1);
            ASSERT_TRUE(waitForCatalogue(client, finished, failures));
            EXPECT_EQ(client.catalogueFailures(), failures);
            wait *= 2;
        }
        // Five failures in a row leave 8000 ms as the next wait, which the last step of this test
        // relies on.
        EXPECT_EQ(wait, 8000);

        // The server mends: the next request gets the catalogue and the count starts again.
        world.catalogueReply.reset();
        // A request made directly goes out at once, without waiting for the pending retry, but its
        // failure still counts.
        if (!row.reply) {
            client.downloadJSONWithComplitionBlock();  // the client keeps its refused address; asked directly
            ASSERT_TRUE(waitForCatalogue(client, finished, 6));
            EXPECT_EQ(client.catalogueFailures(), 6);
            continue;
        }
        world.clock.advance(wait);
        ASSERT_TRUE(waitForCatalogue(client, finished, 6));
        // One reply that parses sets the count to zero, not just one lower.
        EXPECT_TRUE(finished.last().first().toBool());
        EXPECT_EQ(client.catalogueFailures(), 0);
    }
}

// A catalogue that always answers 500, with the banner rotating every 15 s and the splash's video asked
// for at the start, as in the program: the first retries keep their rhythm, then the requests thin out.
TEST(CatalogueClient, AFailingCatalogueIsAskedAtMostTenTimesInTheFifthMinute)
{
    BareBundle bundle;
    CatalogueWorld world;
    world.catalogueReply = Reply::withStatus(500, "{}");
    AdsDownloader client(world.environment());
    std::vector<qint64> askedAtMs;
    // Records the virtual time at which each request ends. That is also when it was sent, because
    // the clock does not move while a reply is awaited.
    QObject::connect(&client, &AdsDownloader::catalogueFinished, &client,
                     [&](bool) { askedAtMs.push_back(world.clock.nowMs()); });
    client.downloadVideo();
    client.downloadBanner();
    ASSERT_TRUE(adstest::spinUntil([&] { return askedAtMs.size() == 1; }));
    // The steps of 100 ms meet each multiple of 15,000 exactly, so the banner is asked for at 0,
    // 15, 30 seconds and so on.
    runClientUntil(world, client, 5 * 60'000, [&] {
        if (world.clock.nowMs() % 15'000 == 0)
            (void)client.bannerURL();
    });

    // The first retries keep their rhythm: the video's after half a second, the banner's after two.
    ASSERT_GE(askedAtMs.size(), 4u);
    // The failure at 0 sets both waits, 500 ms for the video and 2000 ms for the banner. The
    // video's retry fails at 500, and with two failures its next wait is 1000 ms, which gives
    // 1500. The banner's wait was set after a single failure and still ends at 2000.
    EXPECT_EQ(askedAtMs[1], 500);
    EXPECT_EQ(askedAtMs[2], 1500);
    EXPECT_EQ(askedAtMs[3], 2000);
    const auto inFifthMinute =
        std::count_if(askedAtMs.begin(), askedAtMs.end(), [](qint64 t) { return t >= 240'000 && t < 300'000; });
    EXPECT_LE(inFifthMinute, 10);
    EXPECT_LE(askedAtMs.size(), 20u) << "in five minutes";
    // The server's count, the times recorded and the failures must agree: each request ended
    // exactly once, and none of them succeeded.
    EXPECT_EQ(world.countRequests("/mac/5"), int(askedAtMs.size()));
    EXPECT_EQ(client.catalogueFailures(), int(askedAtMs.size()));
}

TEST(CatalogueClient, OnlyAnMp4VideoIsKept)
{
    struct Row {
        const char* name;
        QByteArray body;
        bool kept;
    };
    // A world is built just for its GIF bytes; the copy outlives it.
    const QByteArray gif = [] {
        CatalogueWorld world;
        return world.gifBytes;
    }();
    // The first body is only the start of an MP4 followed by filler, so it is the start that
    // decides. The GIF is served as "video/mp4" like the others, which shows that the declared
    // type is not enough.
    const std::vector<Row> rows = {
        {"an MP4", CatalogueWorld::mp4Start() + QByteArray(100, 'x'), true},
        {"a GIF", gif, false},
        {"random bytes", QByteArray::fromHex("8f3a91c2d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f6071829"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CatalogueWorld world;
        auto client = readyClient(world);
        // Set once the client is ready, and replaces the answer for videos only; other requests
        // still go to the world's own answers.
        world.server.setHandler([&](const LoopbackHttpServer::Request& request) {
            return request.target.endsWith(".mp4") ? Reply::ok(row.body, "video/mp4") : world.answer(request);
        });
        QSignalSpy prepared(client.get(), &AdsDownloader::videoPrepared);
        client->downloadVideo();
        ASSERT_TRUE(adstest::spinUntil([&] { return world.countRequests("/media/clip_a.mp4") == 1; }));
        // A kept video gets up to 30 s to be prepared. For the others no signal is expected, so
        // the wait is cut to 300 ms and its result is ignored; the count below decides.
        adstest::spinUntil([&] { return prepared.size() == 1; }, row.kept ? 30000 : 300);
        EXPECT_EQ(prepared.size(), row.kept ? 1 : 0);
        EXPECT_EQ(client->videoURL().isValid(), row.kept);
        EXPECT_EQ(QFile::exists(world.cacheDir.filePath("clip_a.mp4")), row.kept);
    }
}

// A file that an earlier run kept without the check is not played: it is fetched again.
TEST(CatalogueClient, AVideoOnDiskThatIsNoMp4IsFetchedAgain)
{
    CatalogueWorld world;
    {
        QFile old(world.cacheDir.filePath("clip_a.mp4"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(world.gifBytes);
    }
    auto client = readyClient(world);
    QSignalSpy prepared(client.get(), &AdsDownloader::videoPrepared);
    client->downloadVideo();
    ASSERT_TRUE(adstest::spinUntil([&] { return prepared.size() == 1; }));
    EXPECT_EQ(world.countRequests("/media/clip_a.mp4"), 1);
    QFile kept(world.cacheDir.filePath("clip_a.mp4"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The new download must replace the old bytes completely under the same name.
    EXPECT_EQ(kept.readAll(), world.mediaFor("/media/clip_a.mp4"));
}
