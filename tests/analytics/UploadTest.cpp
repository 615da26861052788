/*
 * Drives the upload path against an HTTP server on the loopback interface. Events are logged or
 * seeded into the store, their session moves to sending, and the reply decides whether its rows
 * are deleted or its status returns to done for a later attempt. Resend delays run on the
 * fixture's timers, so a test waits for the request and then for the new timer before it advances
 * the time. The extraSeconds offset shifts the clock to make stored records look older.
 * Configuration and store sit behind singletons, so a test sets them up before it starts the
 * library.
 */
#include "AnalyticsFixture.h"
#include "PeakMemory.h"

#include "LoopbackHttpServer.h"
#include "support/TestEnv.h"

#include "VQAnalyticsConfig.h"
#include "VQAnalyticsDataAccess.h"
#include "VQEventBuilder.h"
#include "VQSessionRequest.h"
#include "VQStaticAnalyticsInfo.h"
#include <tallyvane/VQAnalyticsCollector.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>

#include <csignal>

using namespace analyticstest;
using Reply = LoopbackHttpServer::Reply;

namespace {

// The session row is written first, then each event through a unit of work of its own. Records
// take their time from the test clock, so a caller that needs an old one moves extraSeconds before
// the call.
void seedSession(const QString& session, int status, int events)
{
    VQAnalyticsDBManager::sharedManager().ssidDataAccess().saveOrUpdateSSID(session, status);
    for (int i = 0; i < events; ++i) {
        VQUnitOfWork work = VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();
        VQEvent event = VQEventBuilder::createEvent(QStringLiteral("seed %1").arg(i), std::nullopt, session);
        VQAnalyticsDBManager::sharedManager().eventDataAccess().saveEvent(event, work);
    }
}

// Gives the texts as they are stored. A successful upload deletes the rows, so a test that
// compares them with a request has to read them while the session is still there.
QStringList bodiesOf(const QString& session)
{
    QStringList bodies;
    VQUnitOfWork work = VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();
    for (const VQEvent& event :
         VQAnalyticsDBManager::sharedManager().eventDataAccess().eventsForSSIDString(session, work))
        bodies << event.body;
    return bodies;
}

// Elements are written out again in compact form, as normalized() does with the stored bodies, so
// spacing cannot make equal events differ. The checks are EXPECTs: a body that is not JSON records
// a failure and yields an empty list.
QStringList arrayOf(const QByteArray& body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << body.toStdString();
    EXPECT_TRUE(document.isArray());
    QStringList elements;
    for (const QJsonValue& value : document.array())
        elements << QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return elements;
}

QStringList normalized(const QStringList& bodies)
{
    QStringList out;
    for (const QString& body : bodies)
        out << QString::fromUtf8(QJsonDocument::fromJson(body.toUtf8()).toJson(QJsonDocument::Compact));
    return out;
}

bool isGone(const QString& session)
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM VQSSID WHERE name = '%1'").arg(session)) == 0 &&
           scalar(QStringLiteral("SELECT COUNT(*) FROM VQEvent WHERE ssid = '%1'").arg(session)) == 0;
}

}  // namespace

class UploadTest : public AnalyticsFixture {
protected:
    // The base fixture is set up first, then the configuration is pointed at this server. The
    // short limits, 300 ms without data and 1500 ms in all, keep the failure cases quick; tests
    // that hold a request open raise one or both.
    void SetUp() override
    {
        AnalyticsFixture::SetUp();
        VQAnalyticsConfig::sharedConfig().setUrl(server.url("/stat/4").toString());
        VQAnalyticsConfig::sharedConfig().setRequestTimeoutMs(300);
        VQAnalyticsConfig::sharedConfig().setRequestDeadlineMs(1500);
    }

    // A launch that is not the first after the install, so the first resend pass runs at the start.
    void startLaterLaunch()
    {
        // Has to come before start(), which would otherwise see a first launch and not run the
        // resend pass at once.
        VQStaticAnalyticsInfo::applicationDidFirstLaunch();
        start();
    }

    // Waits until the library has scheduled its next timer (the resend loop's delay).
    bool waitForTimers(int count)
    {
        // The library handles a reply some time after the server has seen the request. A test must
        // wait here before it advances the time, or the delay would be counted from a later
        // moment.
        return waitUntil([&] { return timers.pendingCount() >= count; });
    }

    LoopbackHttpServer server;
};

TEST_F(UploadTest, ClosedSessionReachesTheServerOnceWithTheHeaders)
{
    start();
    Tallyvane::logEvent(QString("one"));
    Tallyvane::logEvent(QString("two"), QVariantMap{{"k", 1}});
    const QString session = current();
    QSemaphore answer;  // the server answers once the test has looked at the store
    server.setHandler([&](const auto&) {
        answer.acquire();
        return Reply::ok();
    });
    QSignalSpy finished(&VQSessionManager::sharedManager(), &VQSessionManager::closedSessionUploadFinished);
    VQSessionManager::sharedManager().loseActive();
    // The semaphore still holds the reply back, so the status cannot have moved on and the rows
    // are there to be read.
    EXPECT_EQ(statusOf(session), VQSessionStatusSending);
    const QStringList stored = bodiesOf(session);
    answer.release();
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(waitUntil([&] { return finished.count() >= 1; }));
    EXPECT_EQ(finished.first().value(0).toString(), session);
    EXPECT_TRUE(finished.first().value(1).toBool());

    const LoopbackHttpServer::Request request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/stat/4");
    EXPECT_EQ(request.header("Cookie"),
              ("sid=" + session + ";uid=" + VQStaticAnalyticsInfo::deviceUniqueId() + ";").toUtf8());
    EXPECT_EQ(request.header("VQ-Version"), "4.0.0");
    EXPECT_EQ(request.header("VQ-Send-Date").toLongLong(), qint64(startSeconds * 1000));
    EXPECT_EQ(arrayOf(request.body), normalized(stored));
    EXPECT_TRUE(request.body.startsWith("[{") && !request.body.contains("},\n"));
    EXPECT_TRUE(isGone(session));
    EXPECT_EQ(server.requestCount(), 1);
}

// One kind of reply and what it does to the session. The reply function gets the server because
// the redirect needs its address. nextPassSeconds is read for deleted sessions; the kept ones are
// checked against 60 s directly.
struct OutcomeRow {
    const char* name;
    std::function<Reply(const LoopbackHttpServer&)> reply;
    bool deleted;
    int nextPassSeconds;  // when the loop tries the next session
};

// GoogleTest finds this through argument-dependent lookup and prints the name; otherwise it would
// dump the struct's bytes.
void PrintTo(const OutcomeRow& row, std::ostream* out)
{
    *out << row.name;
}

class UploadOutcome : public UploadTest, public ::testing::WithParamInterface<OutcomeRow> {};

TEST_P(UploadOutcome, TheLoopSendsAgainUntilTheServerTakesIt)
{
    const OutcomeRow& row = GetParam();
    seedSession("A0000000-0000-4000-8000-00000000000A", VQSessionStatusDone, 3);
    const QStringList stored = bodiesOf("A0000000-0000-4000-8000-00000000000A");
    // Every request gets the row's reply until the test says otherwise (Qt itself sends a POST once more
    // when the connection drops before any reply).
    std::atomic<bool> accept{false};
    server.setHandler([&](const auto&) { return accept ? Reply::ok() : row.reply(server); });

    const int baseTimers = timers.pendingCount();
    startLaterLaunch();  // the first resend pass sends the done session at once
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(arrayOf(server.requests().first().body), normalized(stored));
    ASSERT_TRUE(waitForTimers(baseTimers + 2)) << "the 5-second timer and the loop's next pass";

    if (row.deleted) {
        EXPECT_TRUE(isGone("A0000000-0000-4000-8000-00000000000A"));
        // Both sides of the delay are checked. For ok200 this moves 0.9 s, with the loop still
        // waiting, and the next step completes 1 s; for refused400 the two points are 59.9 s and
        // 60 s.
        advanceSeconds(row.nextPassSeconds - 0.1);
        EXPECT_TRUE(VQSessionManager::sharedManager().isSendingDoneSessions());
        advanceSeconds(0.1);  // the next pass finds nothing and the loop ends
        EXPECT_TRUE(waitUntil([] { return !VQSessionManager::sharedManager().isSendingDoneSessions(); }));
        EXPECT_EQ(server.requestCount(), 1);
        return;
    }
    EXPECT_EQ(statusOf("A0000000-0000-4000-8000-00000000000A"), VQSessionStatusDone);
    // Counted here instead of assumed to be 1, because a dropped connection can make Qt send the
    // POST twice within the first pass.
    const int firstPass = server.requestCount();
    accept = true;
    advanceSeconds(59);
    EXPECT_EQ(server.requestCount(), firstPass) << "nothing before 60 s";
    advanceSeconds(1);
    ASSERT_TRUE(server.waitForRequests(firstPass + 1));
    EXPECT_EQ(arrayOf(server.requests().last().body), normalized(stored));
    EXPECT_TRUE(waitUntil([] { return isGone("A0000000-0000-4000-8000-00000000000A"); }));
}

// Both 200 and 400 delete the session, but after a 400 the loop waits 60 s instead of 1 s. The
// other replies leave it done and due again after 60 s.
INSTANTIATE_TEST_SUITE_P(
    Replies, UploadOutcome,
    ::testing::Values(OutcomeRow{"ok200", [](const auto&) { return Reply::ok(); }, true, 1},
                      OutcomeRow{"refused400", [](const auto&) { return Reply::withStatus(400); }, true, 60},
                      OutcomeRow{"error500", [](const auto&) { return Reply::withStatus(500); }, false, 60},
                      OutcomeRow{"redirect302",
                                 [](const LoopbackHttpServer& s) {
                                     return Reply::redirect(302, s.url("/elsewhere").toString().toUtf8());
                                 },
                                 false, 60},
                      OutcomeRow{"dropped", [](const auto&) { return Reply::drop(); }, false, 60},
                      // A 200 whose body stops before its announced length was not delivered.
                      OutcomeRow{"cutOff200", [](const auto&) { return Reply::cutOff("{\"ok\":", 100); }, false, 60},
                      // A byte every 100 ms never lets the 300 ms idle time-out fire; the deadline does.
                      OutcomeRow{"trickle",
                                 [](const auto&) {
                                     return Reply::streamed([](qint64) { return QByteArray(" "); }, 100, false);
                                 },
                                 false, 60},
                      OutcomeRow{"timeout", [](const auto&) { return Reply::hang(); }, false, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadTest, AJustClosedSessionIsRetriedOnceAfterTenSeconds)
{
    // The queued reply is used up by the first request; the handler answers from the second on.
    server.enqueue(Reply::withStatus(500));
    server.setHandler([](const auto&) { return Reply::ok(); });
    start();
    Tallyvane::logEvent(QString("x"));
    const QString session = current();
    QSignalSpy finished(&VQSessionManager::sharedManager(), &VQSessionManager::closedSessionUploadFinished);
    const int baseTimers = timers.pendingCount();
    LogCapture log;
    VQSessionManager::sharedManager().loseActive();
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(waitForTimers(baseTimers + 1));
    EXPECT_TRUE(
        log.contains("Tallyvane: Wasn't able to send last active session, will try again one more time, error:"));
    EXPECT_EQ(statusOf(session), VQSessionStatusDone);
    advanceSeconds(9.9);
    EXPECT_EQ(server.requestCount(), 1);
    advanceSeconds(0.1);
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(waitUntil([&] { return finished.count() >= 1; }));
    // The first signal already reports success: the failed first attempt emitted none.
    EXPECT_TRUE(finished.first().value(1).toBool());
    EXPECT_TRUE(isGone(session));
}

TEST_F(UploadTest, ServerCookiesDoNotReplaceSidAndUid)
{
    // The first reply tries to replace sid, the second sets an unrelated cookie. The third request
    // shows both results: the library's own sid and uid in front, theme=dark after them.
    Reply first = Reply::withStatus(500);
    first.headers.insert("Set-Cookie", "sid=from-server; Path=/");
    server.enqueue(first);
    Reply second = Reply::withStatus(500);
    second.headers.insert("Set-Cookie", "theme=dark; Path=/");
    server.enqueue(second);
    server.setHandler([](const auto&) { return Reply::ok(); });
    seedSession("C0000000-0000-4000-8000-00000000000C", VQSessionStatusDone, 1);
    const int baseTimers = timers.pendingCount();
    startLaterLaunch();
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(waitForTimers(baseTimers + 2));
    advanceSeconds(60);
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(waitForTimers(baseTimers + 2));
    advanceSeconds(60);
    ASSERT_TRUE(server.waitForRequests(3));
    const QByteArray expected =
        "sid=C0000000-0000-4000-8000-00000000000C;uid=" + VQStaticAnalyticsInfo::deviceUniqueId().toUtf8() + ';';
    for (const auto& request : server.requests()) {
        EXPECT_TRUE(request.header("Cookie").startsWith(expected)) << request.header("Cookie").toStdString();
        EXPECT_FALSE(request.header("Cookie").contains("from-server"));
    }
    EXPECT_TRUE(server.requests().last().header("Cookie").contains("theme=dark"));
}

TEST_F(UploadTest, PlainHttpToAnotherHostIsATransportFailure)
{
    VQAnalyticsConfig::sharedConfig().setUrl("http://stat.example.com/stat/4");
    seedSession("D0000000-0000-4000-8000-00000000000D", VQSessionStatusDone, 1);
    std::atomic<bool> done{false};
    std::optional<VQUploadError> result;
    VQSessionManager::sharedManager().sendSession("D0000000-0000-4000-8000-00000000000D", [&](const auto& error) {
        // result is written before done is set, so the waiting test reads a complete value even if
        // the callback runs on another thread.
        result = error;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    ASSERT_TRUE(result.has_value());
    // The error carries a domain other than the library's own, which marks it as a transport
    // failure; the session goes back to done and is kept.
    EXPECT_NE(result->domain, QString(TallyvaneErrorDomain));
    EXPECT_EQ(statusOf("D0000000-0000-4000-8000-00000000000D"), VQSessionStatusDone);
}

TEST(UploadError, OnlyTheLibrarysDomainCarriesItsCodes)
{
    EXPECT_TRUE(tallyvaneError(99, "x").isLibraryError(99));
    EXPECT_FALSE((VQUploadError{"QNetworkReply", 99, "x"}).isLibraryError(99));
    EXPECT_FALSE((VQUploadError{"QNetworkReply", 100, "x"}).isLibraryError(100));
}

TEST_F(UploadTest, AnEventStoredDuringTheUploadIsKept)
{
    start();
    Tallyvane::logEvent(QString("before"));
    const QString session = current();
    server.setHandler([session](const auto&) {
        // Stored while the request is out, like a crash report of that session.
        VQAnalyticsCollector::appCrash(QString("late"), session);
        return Reply::ok();
    });
    QSignalSpy finished(&VQSessionManager::sharedManager(), &VQSessionManager::closedSessionUploadFinished);
    VQSessionManager::sharedManager().loseActive();
    ASSERT_TRUE(waitUntil([&] { return finished.count() >= 1; }));
    // Deletion covers the events that were in the request body. The event "before" is gone, the
    // late one stays, and so the session is kept as done instead of being removed.
    EXPECT_EQ(eventNames(session), QStringList{"app_crash"});
    EXPECT_EQ(statusOf(session), VQSessionStatusDone);
}

TEST_F(UploadTest, ABodyThatIsNotJsonIsLeftOutAndDeletedWithTheSentEvents)
{
    seedSession("E0000000-0000-4000-8000-00000000000E", VQSessionStatusDone, 2);
    execSql("INSERT INTO VQEvent (ssid, body) VALUES ('E0000000-0000-4000-8000-00000000000E', 'not json')");
    const QStringList good = bodiesOf("E0000000-0000-4000-8000-00000000000E").mid(0, 2);
    startLaterLaunch();
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(arrayOf(server.requests().first().body), normalized(good));
    // isGone() counts events as well, so the row that is not JSON must have been deleted although
    // it was not sent.
    EXPECT_TRUE(waitUntil([] { return isGone("E0000000-0000-4000-8000-00000000000E"); }));
}

TEST_F(UploadTest, StaleRecordsOfAnEarlierRunAreResetAndSent)
{
    // With the limit at 30 s, the first record is 31 s old and is reset, while the second is 29 s
    // old and stays in sending. The active one is just as young but is reset all the same, because
    // it is not the current session. The offset goes back to zero before the launch.
    extraSeconds = -31;
    seedSession("F0000000-0000-4000-8000-0000000000F1", VQSessionStatusSending, 1);
    extraSeconds = -29;
    seedSession("F0000000-0000-4000-8000-0000000000F2", VQSessionStatusSending, 1);
    seedSession("F0000000-0000-4000-8000-0000000000F3", VQSessionStatusActive, 1);
    extraSeconds = 0;
    LogCapture log;
    const int baseTimers = timers.pendingCount();
    startLaterLaunch();
    EXPECT_TRUE(
        log.contains("Tallyvane: session F0000000-0000-4000-8000-0000000000F1 with sending state but time is out"));
    EXPECT_FALSE(log.contains("session F0000000-0000-4000-8000-0000000000F2"));
    EXPECT_TRUE(
        log.contains("Tallyvane: session F0000000-0000-4000-8000-0000000000F3 with active state but it's not current"));
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(waitForTimers(baseTimers + 2));
    // The loop sends one session per pass and goes on 1 s after a success, so two sessions need
    // two passes.
    advanceSeconds(1);
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_TRUE(waitUntil([] {
        return isGone("F0000000-0000-4000-8000-0000000000F1") && isGone("F0000000-0000-4000-8000-0000000000F3");
    }));
    EXPECT_EQ(statusOf("F0000000-0000-4000-8000-0000000000F2"), VQSessionStatusSending);
}

TEST_F(UploadTest, ASessionInFlightIsNotResetByTheThirtySecondRule)
{
    server.setHandler([](const auto&) { return Reply::hang(); });
    // Lifts the 300 ms idle limit, so the hanging request is still out when the reset rule runs.
    VQAnalyticsConfig::sharedConfig().setRequestTimeoutMs(30000);
    start();
    Tallyvane::logEvent(QString("x"));
    const QString session = current();
    VQSessionManager::sharedManager().loseActive();
    ASSERT_TRUE(server.waitForRequests(1));
    // Puts the record 10 s past the 30 s limit. Its age alone would now reset it; what prevents
    // that is the upload still in flight in this process.
    extraSeconds = 40;
    LogCapture log;
    VQSessionManager::sharedManager().startSendAllInactiveSessions();
    EXPECT_FALSE(log.contains("with sending state but time is out"));
    EXPECT_EQ(statusOf(session), VQSessionStatusSending);
    EXPECT_FALSE(VQSessionManager::sharedManager().isSendingDoneSessions()) << "nothing else to send: the loop ended";
}

// Sends the session once more from inside the failed upload's write-back, as a resend pass on another
// thread can at that moment.
class SendAgainWhenWrittenBack : public VQAnalyticsSSIDDataAccessDefault {
public:
    explicit SendAgainWhenWrittenBack(QString session) : session_(std::move(session)) {}
    void saveOrUpdateSSID(const QString& ssid, int status) override
    {
        // The done status has to be in the store before the session is sent again. Status writes
        // of the second send can come through this override too; the status test and the exchange
        // keep them from starting a third request.
        VQAnalyticsSSIDDataAccessDefault::saveOrUpdateSSID(ssid, status);
        if (ssid == session_ && status == VQSessionStatusDone && !sentAgain_.exchange(true))
            VQSessionManager::sharedManager().sendSession(ssid, [](const auto&) {});
    }

private:
    QString session_;
    std::atomic<bool> sentAgain_{false};
};

TEST_F(UploadTest, ASessionSentAgainRightAfterAFailureStaysInFlight)
{
    const QString session = "B0000000-0000-4000-8000-00000000000B";
    seedSession(session, VQSessionStatusDone, 1);
    // Installed after the seeding, whose own write of the done status would set off the extra
    // send.
    VQAnalyticsDBManager::sharedManager().setSsidDataAccess(std::make_unique<SendAgainWhenWrittenBack>(session));
    VQAnalyticsConfig::sharedConfig().setRequestTimeoutMs(30000);
    server.enqueue(Reply::withStatus(500));
    server.setHandler([](const auto&) { return Reply::hang(); });
    VQSessionManager::sharedManager().sendSession(session, [](const auto&) {});
    // The first request gets the 500; the second is started from inside its write-back and hangs.
    // Were the first upload to drop its in-flight mark after that write, it would erase the mark
    // of the second, and the reset below would take the session for abandoned.
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(reaches(session, VQSessionStatusSending));

    extraSeconds = 40;
    LogCapture log;
    VQSessionManager::sharedManager().resetAllInactiveSessions();
    EXPECT_FALSE(log.contains("with sending state but time is out")) << "the second request is still out";
    EXPECT_EQ(statusOf(session), VQSessionStatusSending);
}

// Logs events, closes the session and waits (its upload hangs) until it is killed.
TESTENV_CHILD(upload_then_killed)
{
    VQAnalyticsConfig::sharedConfig().setUrl(args.value(0));
    Tallyvane::startSession(QString("kill-app"));
    for (int i = 0; i < 50; ++i)
        Tallyvane::logEvent(QStringLiteral("event %1").arg(i));
    printf("%s\n", qPrintable(VQSessionManager::sharedManager().currentSession()));
    // SIGKILL runs no exit handlers, so text still in the stdio buffer would be lost.
    fflush(stdout);
    VQSessionManager::sharedManager().loseActive();
    return QCoreApplication::exec();
}

TEST_F(UploadTest, AProcessKilledDuringTheUploadSendsTheSessionAtItsNextStart)
{
    server.enqueue(Reply::hang());
    server.setHandler([](const auto&) { return Reply::ok(); });
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {"--testenv-child", "upload_then_killed", server.url("/stat/4").toString()});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(server.waitForRequests(1, 20000));
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
    const QString session = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    ASSERT_EQ(session.size(), 36);
    ASSERT_EQ(statusOf(session), VQSessionStatusSending);
    const QStringList stored = bodiesOf(session);
    ASSERT_EQ(stored.filter("\"event\":\"event ").size(), 50);

    // The next start, more than 30 seconds later.
    VQRuntime::setClock([] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 + 60; });
    // The clock is already 60 s ahead, past the 30 s limit, so the record left in sending is reset
    // by this start.
    start();  // the child recorded the install, so the first resend pass runs now
    ASSERT_TRUE(server.waitForRequests(2));
    // The 41 characters are the 4 of "sid=", the 36 of the session and the semicolon. Index 1 is
    // the request of this process; index 0 was the child's.
    EXPECT_EQ(server.requests()[1].header("Cookie").left(41), ("sid=" + session + ";").toUtf8());
    EXPECT_EQ(arrayOf(server.requests()[1].body), normalized(stored));
    EXPECT_TRUE(waitUntil([&] { return isGone(session); }));
}

// A reply of 1 GB, chunked or up to the close, is read and dropped as it arrives: the upload counts, and
// memory does not grow with it.
class HugeReplyTest : public UploadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HugeReplyTest, AHugeReplyIsDrainedNotKept)
{
    VQAnalyticsConfig::sharedConfig().setRequestDeadlineMs(60000);
    VQAnalyticsConfig::sharedConfig().setRequestTimeoutMs(30000);
    seedSession("B0000000-0000-4000-8000-00000000000B", VQSessionStatusDone, 2);
    constexpr qint64 kGigabyte = qint64(1) << 30;
    server.setHandler([](const auto&) {
        // The callback gets the count of bytes sent so far and ends the body with an empty array:
        // 4096 blocks of 256 KiB make up the gigabyte.
        return Reply::streamed(
            [](qint64 sent) { return sent < kGigabyte ? QByteArray(256 * 1024, 'z') : QByteArray(); }, 0, GetParam());
    });
    // A peak does not fall again, so it is read before the upload and the growth is judged: it
    // must stay under 100 MiB for a reply of 1024 MiB.
    const qint64 before = testenv::peakMemoryBytes();
    startLaterLaunch();
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(waitUntil([] { return isGone("B0000000-0000-4000-8000-00000000000B"); }, 60000));
    EXPECT_TRUE(testenv::grewLessThan(before, 100LL << 20)) << testenv::peakMemoryBytes() - before;
}

INSTANTIATE_TEST_SUITE_P(UploadTest, HugeReplyTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Chunked" : "UpToTheClose");
                         });
