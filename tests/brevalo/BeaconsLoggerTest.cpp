/*
 * Checks what happens to a beacon after it is logged: delivered, dropped, or queued and stored for
 * a later try. A loopback server records the requests and decides how they end, and the logger's
 * beaconFinished signal tells the outcome of an attempt. The stored queue outlives the process, so
 * some tests start a child that reads it or sends from it. The order of requests and of queue
 * entries matters throughout, and lists are therefore compared whole.
 */
#include "AdsEventLogger.h"
#include "LoopbackHttpServer.h"
#include "TestEnv.h"
#include "support/AdsTestSupport.h"

#include <platform/Defaults.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cstdio>

using brevalo::AdsEventLogger;
using Reply = LoopbackHttpServer::Reply;

namespace {

// Lists request targets in order of arrival, starting at index from, so a test can leave out
// requests made earlier. An index at or past the end gives an empty list.
QStringList targetsFrom(const LoopbackHttpServer& server, qsizetype from = 0)
{
    QStringList targets;
    const auto requests = server.requests();
    for (qsizetype i = from; i < requests.size(); ++i)
        targets.append(QString::fromLatin1(requests[i].target));
    return targets;
}

}  // namespace

// A 404 or 500 is still an answer, so the beacon is done and must not be tried again; only a
// failed connection leads to the queue.
TEST(Beacons, AnyHttpStatusCountsAsDelivered)
{
    LoopbackHttpServer server;
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        if (request.target.startsWith("/imp/404"))
            return Reply::withStatus(404, "missing");
        if (request.target.startsWith("/imp/500"))
            return Reply::withStatus(500, "broken");
        return Reply::ok("", "text/plain");
    });
    AdsEventLogger logger;
    QSignalSpy finished(&logger, &AdsEventLogger::beaconFinished);
    for (const char* path : {"/imp/200", "/imp/404", "/imp/500"})
        logger.logEventWithURL(server.url(QString::fromLatin1(path)));

    ASSERT_TRUE(adstest::spinUntil([&] { return finished.size() == 3; }));
    for (const QList<QVariant>& call : finished)
        EXPECT_TRUE(call.at(1).toBool()) << call.at(0).toUrl().toString().toStdString();
    // A beacon queued or sent again by mistake would turn up only later, so the checks wait a
    // little longer.
    adstest::spinFor(50);
    EXPECT_TRUE(logger.eventStack().isEmpty());
    EXPECT_TRUE(AdsEventLogger::storedStack().isEmpty());
    EXPECT_EQ(targetsFrom(server), (QStringList{"/imp/200", "/imp/404", "/imp/500"}));
}

// These addresses can never become acceptable, so keeping them would fill the queue with beacons
// that always fail.
TEST(Beacons, RefusedUrlsAreDroppedNotQueued)
{
    LoopbackHttpServer server;
    const QUrl local = server.url(QStringLiteral("/imp"));
    QUrl withUser = local;
    withUser.setUserInfo(QStringLiteral("user:secret"));
    // The list holds plain http to a remote host, three schemes that aren't web requests, a URL
    // with credentials and an empty one. withUser differs from an address the logger does accept
    // only in its user info, so that alone must get it refused.
    const std::vector<QUrl> refused = {
        QUrl(QStringLiteral("http://beacons.example.com/imp?id=1")),
        QUrl(QStringLiteral("file:///etc/passwd")),
        QUrl(QStringLiteral("data:text/plain,hello")),
        QUrl(QStringLiteral("qrc:/Banners/bannerLumetra.gif")),
        withUser,
        QUrl(),
    };
    AdsEventLogger logger;
    for (const QUrl& url : refused)
        logger.logEventWithURL(url);
    // Nothing is expected to happen, so there is no signal to wait for, only time in which a wrong
    // request could arrive.
    adstest::spinFor(200);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(logger.eventStack().isEmpty());
    EXPECT_TRUE(AdsEventLogger::storedStack().isEmpty());
}

// Prints the store as a fresh process sees it, which shows that the queue was written out and not
// just held in memory. No newline follows the last entry, so splitting the output gives back the
// exact list.
TESTENV_CHILD(printStoredBeacons)
{
    std::fputs(AdsEventLogger::storedStack().join(u'\n').toUtf8().constData(), stdout);
    return 0;
}

// Expects a store that isn't empty and holds exactly one undeliverable beacon. Exit code 3 means
// the run never settled, 4 that memory and store differ.
TESTENV_CHILD(sendOneBeacon)
{
    AdsEventLogger logger;
    QSignalSpy finished(&logger, &AdsEventLogger::beaconFinished);
    // Counted before the new beacon is logged. With four stored, one of them refused, the
    // deliveries to wait for are 4 - 1 + 1 = 4, the same number.
    const int queued = int(logger.eventStack().size());
    logger.logEventWithURL(QUrl(args.value(0)));
    // The new beacon and every queued one but the refused one are delivered. Each delivery sends the queue
    // again, so the refused one may fail several times, but it always fails last; the run has settled once
    // it is back in the queue and the queue is stored.
    const auto settled = [&] {
        int delivered = 0;
        for (const QList<QVariant>& call : finished)
            delivered += call.at(1).toBool() ? 1 : 0;
        // The count is tested first, so last() is reached only after something has finished.
        return delivered == queued && !finished.last().at(1).toBool() && logger.eventStack().size() == 1 &&
               AdsEventLogger::storedStack() == logger.eventStack();
    };
    if (!adstest::spinUntil(settled))
        return 3;
    std::fputs(AdsEventLogger::storedStack().join(u'\n').toUtf8().constData(), stdout);
    return logger.eventStack() == AdsEventLogger::storedStack() ? 0 : 4;
}

TEST(Beacons, UndeliveredBeaconsWaitInTheStoreAndGoOutInOrderAfterTheNextDelivered)
{
    LoopbackHttpServer server;
    // Dropping the connection gives no HTTP status at all, which makes the delivery fail.
    server.setHandler([](const LoopbackHttpServer::Request&) { return Reply::drop(); });
    const QUrl refusedBase = adstest::refusedUrl(QStringLiteral("/click?id=0"));

    AdsEventLogger logger;
    QSignalSpy finished(&logger, &AdsEventLogger::beaconFinished);
    logger.logEventWithURL(refusedBase);
    for (int i = 1; i <= 3; ++i)
        logger.logEventWithURL(server.url(QStringLiteral("/imp?id=%1").arg(i)));
    // Waits for the store and not for the signals, because the child below reads the store.
    ASSERT_TRUE(adstest::spinUntil([&] { return AdsEventLogger::storedStack().size() == 4; }));
    for (const QList<QVariant>& call : finished)
        EXPECT_FALSE(call.at(1).toBool());

    QStringList expected{refusedBase.toString()};
    for (int i = 1; i <= 3; ++i)
        expected.append(server.url(QStringLiteral("/imp?id=%1").arg(i)).toString());
    EXPECT_EQ(logger.eventStack(), expected);

    const testenv::ChildResult read = testenv::runChild(QStringLiteral("printStoredBeacons"));
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(read.out).split(u'\n'), expected);

    // The server comes back; a later run's first delivered beacon sends the queue again, oldest first.
    server.setHandler([](const LoopbackHttpServer::Request&) { return Reply::ok(); });
    // The dropped attempts are on record too; the comparison below starts after them.
    const qsizetype before = server.requestCount();
    const testenv::ChildResult flush =
        testenv::runChild(QStringLiteral("sendOneBeacon"), {server.url(QStringLiteral("/imp?id=new")).toString()});
    ASSERT_EQ(flush.exitCode, 0) << flush.err.toStdString();
    // The new beacon goes first since its delivery sets off the rest. An entry sent twice would
    // make the list longer and fail the test.
    EXPECT_EQ(targetsFrom(server, before), (QStringList{"/imp?id=new", "/imp?id=1", "/imp?id=2", "/imp?id=3"}));
    EXPECT_EQ(QString::fromUtf8(flush.out), refusedBase.toString()) << "still refused, so queued again";
}

TEST(Beacons, AQueuedBeaconThatFailsAgainComesBackAtTheEnd)
{
    LoopbackHttpServer server;
    const QUrl refused = adstest::refusedUrl(QStringLiteral("/imp?id=gone"));
    AdsEventLogger logger;
    QSignalSpy finished(&logger, &AdsEventLogger::beaconFinished);
    logger.logEventWithURL(refused);
    ASSERT_TRUE(adstest::spinUntil([&] { return logger.eventStack().size() == 1; }));

    logger.logEventWithURL(server.url(QStringLiteral("/imp?id=ok")));
    // Three outcomes: the first refusal, the delivery of the new beacon, and the second refusal
    // which that delivery brings about.
    ASSERT_TRUE(adstest::spinUntil([&] { return finished.size() == 3; }));
    adstest::spinFor(50);
    EXPECT_EQ(logger.eventStack(), QStringList{refused.toString()});
    EXPECT_EQ(AdsEventLogger::storedStack(), QStringList{refused.toString()});
}

// The loop adds 1005 beacons, n=0 to n=1004. The limit of 1000 pushes out the five oldest, so the
// queue runs from n=5 to n=1004.
TEST(Beacons, TheQueueKeepsTheNewestThousand)
{
    AdsEventLogger logger;
    for (int i = 0; i < AdsEventLogger::kMaxQueued + 5; ++i)
        logger.addEventURL(QUrl(QStringLiteral("https://beacons.example.com/imp?n=%1").arg(i)));
    ASSERT_TRUE(adstest::spinUntil([&] { return logger.eventStack().size() == AdsEventLogger::kMaxQueued; }));
    adstest::spinFor(50);
    const QStringList stored = AdsEventLogger::storedStack();
    ASSERT_EQ(stored.size(), AdsEventLogger::kMaxQueued);
    EXPECT_EQ(stored.first(), QStringLiteral("https://beacons.example.com/imp?n=5"));
    EXPECT_EQ(stored.last(), QStringLiteral("https://beacons.example.com/imp?n=1004"));
}

// Returns the count as the exit code, which suits small numbers only: POSIX systems keep just its
// low eight bits.
TESTENV_CHILD(countStoredBeacons)
{
    return int(AdsEventLogger::storedStack().size());
}

// Bytes that can't be read as a queue must give an empty one, both in a new process and in a
// logger made here.
TEST(Beacons, ADamagedStoredQueueReadsAsEmpty)
{
    platform::Defaults::standard().set(QStringLiteral("eventStackData"), QByteArray("bplist00 damaged"));
    // Writes the value out first, so that the child finds it.
    platform::Defaults::standard().synchronize();
    EXPECT_EQ(testenv::runChild(QStringLiteral("countStoredBeacons")).exitCode, 0);
    EXPECT_TRUE(AdsEventLogger().eventStack().isEmpty());
}
