/*
 * Exercises the SQLite store that holds analytics events and session records. Writes go through
 * the data access objects of the shared database manager, and results are read back through the
 * same objects, through helpers or by plain SQL. Where a time matters, a test replaces the runtime
 * clock and resets it before its checks. The later tests put the store under stress: four threads
 * at once, a damaged file, a path that cannot be opened, and a writer process killed in the middle
 * of its work.
 */
#include "AnalyticsTestSupport.h"

#include "support/TestEnv.h"

#include "VQAnalyticsCoreDataManager.h"
#include "VQAnalyticsDataAccess.h"
#include "VQEventBuilder.h"
#include "VQRuntime.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QUuid>

#include <sys/stat.h>

#include <csignal>

#include <atomic>
#include <thread>

using namespace analyticstest;

namespace {

VQAnalyticsEventDataAccess& events()
{
    return VQAnalyticsDBManager::sharedManager().eventDataAccess();
}

VQAnalyticsSSIDDataAccess& sessions()
{
    return VQAnalyticsDBManager::sharedManager().ssidDataAccess();
}

VQUnitOfWork unitOfWork()
{
    return VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();
}

// Takes a fresh unit of work per call and keeps it until the event is saved, so calls from several
// threads do not share one. An empty optional means that the event has no parameters at all.
void store(const QString& name, const std::optional<QVariantMap>& parameters, const QString& session)
{
    VQUnitOfWork work = unitOfWork();
    VQEvent event = VQEventBuilder::createEvent(name, parameters, session);
    events().saveEvent(event, work);
}

// Gives the permission bits together with the set-id and sticky bits. A failed stat gives -1, so a
// missing file can never pass for one with the expected mode.
int mode(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

}  // namespace

TEST(EventStore, BodiesHoldExactlyTheFiveKeys)
{
    struct Row {
        const char* name;
        std::optional<QVariantMap> parameters;
        // The data entry is JSON text inside the JSON body, so it is compared as a string and not
        // as an object.
        QString expectedData;
        bool expectedEndTimed;
    };
    // The end_timed_event parameter is moved out of the data into a key of the body:
    // {"k":1,"end_timed_event":false} leaves {"k":1} as data. Without that parameter the flag is
    // still written, as false, and missing parameters give the same {} as an empty map.
    const std::vector<Row> rows = {
        {"no parameters", std::nullopt, "{}", false},
        {"empty map", QVariantMap{}, "{}", false},
        {"only end_timed_event", QVariantMap{{"end_timed_event", true}}, "{}", true},
        {"one key", QVariantMap{{"k", 1}}, R"({"k":1})", false},
        {"one key, timed", QVariantMap{{"k", 1}, {"end_timed_event", false}}, R"({"k":1})", false},
        {"text with quotes", QVariantMap{{"say", "a \"quoted\" word"}}, R"({"say":"a \"quoted\" word"})", false},
    };
    // The time is 1700000000123.9 in milliseconds. The expected 1700000000123 shows that the
    // fraction is cut off; rounding would give 1700000000124.
    VQRuntime::setClock([] { return 1700000000.1239; });
    const QString session = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    for (const Row& row : rows)
        store(QString::fromLatin1(row.name), row.parameters, session);
    // The clock is reset before the checks, because a fatal assertion leaves the function at once
    // and would skip a reset further down.
    VQRuntime::setClock({});

    const QList<StoredEvent> stored = storedEvents();
    // Fatal, since the loop indexes the stored list by row. It also relies on events coming back
    // in the order they were saved.
    ASSERT_EQ(stored.size(), qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const QJsonObject body = stored[qsizetype(i)].body;
        EXPECT_EQ(stored[qsizetype(i)].ssid, session);
        const QStringList keys = body.keys();
        // Comparing whole sets catches a key too many as well as a missing one.
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
                  (QSet<QString>{"event", "app_id", "timestamp", "data", "end_timed_event"}));
        EXPECT_EQ(body.value("event").toString(), QString::fromLatin1(rows[i].name));
        ASSERT_TRUE(body.value("data").isString());
        EXPECT_EQ(body.value("data").toString(), rows[i].expectedData);
        EXPECT_TRUE(QJsonDocument::fromJson(body.value("data").toString().toUtf8()).isObject());
        // The fallback given to toBool is the opposite of the expected value, so a missing or
        // non-boolean entry fails the check and cannot pass by accident.
        EXPECT_EQ(body.value("end_timed_event").toBool(!rows[i].expectedEndTimed), rows[i].expectedEndTimed);
        EXPECT_EQ(body.value("timestamp").toInteger(), 1700000000123LL);
    }
}

TEST(EventStore, BodyIsCompactJson)
{
    const QString body = VQEventBuilder::createEventBody("x.", QVariantMap{{"a", "b c"}});
    EXPECT_FALSE(body.contains(u'\n'));
    // The value "b c" has a space of its own, so the check looks for a space after a key's colon
    // and not for any space.
    EXPECT_FALSE(body.contains(QStringLiteral("\": ")));
    EXPECT_TRUE(QJsonDocument::fromJson(body.toUtf8()).isObject());
}

TEST(EventStore, StatusesAndTimesRoundTrip)
{
    struct Row {
        const char* name;
        int status;
        double time;
        qint64 wholeSeconds;
    };
    // The three statuses differ, so a query by status must find exactly one record. The fractions
    // check that seconds are cut: 1700000000.9 reads back as 1700000000.
    const std::vector<Row> rows = {
        {"active", VQSessionStatusActive, 1700000000.9, 1700000000},
        {"done", VQSessionStatusDone, 1700000100.5, 1700000100},
        {"sending", VQSessionStatusSending, 1700000200.0, 1700000200},
    };
    for (const Row& row : rows) {
        // The time is copied into the lambda, so the clock does not depend on the loop variable.
        VQRuntime::setClock([t = row.time] { return t; });
        sessions().saveOrUpdateSSID(QString::fromLatin1(row.name), row.status);
    }
    VQRuntime::setClock({});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VQUnitOfWork work = unitOfWork();
        const QList<VQSSID> found = sessions().ssidWithName(QString::fromLatin1(row.name), work);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first().status, row.status);
        EXPECT_EQ(found.first().changeStatusSeconds(), row.wholeSeconds);
        const QList<VQSSID> withStatus = sessions().allSSIDWithStatus(row.status, work);
        ASSERT_EQ(withStatus.size(), 1);
        EXPECT_EQ(withStatus.first().name, QString::fromLatin1(row.name));
    }
}

TEST(EventStore, SaveOrUpdateKeepsOneRecordAndRenewsItsTime)
{
    VQRuntime::setClock([] { return 1000.0; });
    sessions().saveOrUpdateSSID("S", VQSessionStatusActive);
    // The second save happens at 2000, so a record that kept its first time would still show 1000.
    VQRuntime::setClock([] { return 2000.0; });
    sessions().saveOrUpdateSSID("S", VQSessionStatusDone);
    VQRuntime::setClock({});
    const QList<VQSSID> records = storedSessions();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().status, VQSessionStatusDone);
    EXPECT_EQ(records.first().changeStatusSeconds(), 2000);
}

TEST(EventStore, DuplicateRecordsWarnAndOnlyTheFirstIsUpdated)
{
    sessions().saveOrUpdateSSID("S", VQSessionStatusActive);
    // Saving by name updates the existing record, so a duplicate can only be made here by SQL. Its
    // status 0 reads back as VQSessionStatusActive, which differs from the status saved next and
    // shows which of the two records changed.
    execSql("INSERT INTO VQSSID (name, status, changeStatusTime) VALUES ('S', 0, 5)");
    LogCapture log;
    sessions().saveOrUpdateSSID("S", VQSessionStatusDone);
    EXPECT_TRUE(log.contains("Tallyvane Debug: WARNINGS: '"));
    EXPECT_TRUE(
        log.contains("Internal Inconsistency. SSID object for any ssid id should be only one at whole application"));
    const QList<VQSSID> records = storedSessions();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].status, VQSessionStatusDone);
    EXPECT_EQ(records[1].status, VQSessionStatusActive);
}

TEST(EventStore, DeletingASessionLeavesOtherSessionsUntouched)
{
    for (const char* session : {"A", "B"}) {
        sessions().saveOrUpdateSSID(session, VQSessionStatusDone);
        for (int i = 0; i < 3; ++i)
            store(QStringLiteral("e%1").arg(i), std::nullopt, session);
    }
    sessions().saveOrUpdateSSID("C", VQSessionStatusDone);  // a record without events

    LogCapture log;
    // The three calls cover a session with a record and events, one with a record only, and one
    // that does not exist. None of them may write a log line, so deleting nothing counts as
    // success.
    VQAnalyticsDBManager::sharedManager().deleteAllDataForSession("A");
    VQAnalyticsDBManager::sharedManager().deleteAllDataForSession("C");
    VQAnalyticsDBManager::sharedManager().deleteAllDataForSession("unknown");
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();

    EXPECT_EQ(eventNames("A"), QStringList{});
    EXPECT_EQ(eventNames("B"), (QStringList{"e0", "e1", "e2"}));
    const QList<VQSSID> records = storedSessions();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().name, "B");
}

TEST(EventStore, FolderAndFilesArePrivate)
{
    // The modes can be read only once the files exist, so something is written first.
    store("x", std::nullopt, "S");
    const QString path = storePath();
    EXPECT_EQ(QFileInfo(path).absolutePath(), qEnvironmentVariable("XDG_DATA_HOME") + "/Wordmere");
    EXPECT_EQ(mode(QFileInfo(path).absolutePath()), 0700);
    EXPECT_EQ(mode(path), 0600);
    // In WAL mode SQLite keeps recent changes in the -wal file and an index to them in the -shm
    // file. Both therefore need the same owner-only access as the database itself.
    EXPECT_EQ(mode(path + "-wal"), 0600);
    EXPECT_EQ(mode(path + "-shm"), 0600);
    EXPECT_EQ(pragmaText("journal_mode"), "wal");
}

TEST(EventStore, FourThreadsWritingMixedOperationsLeaveExactCounts)
{
    LogCapture log;
    constexpr int threads = 4;
    constexpr int operations = 250;  // per thread: a thousand in all
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t] {
            const QString own = QStringLiteral("T%1").arg(t);
            for (int i = 0; i < operations; ++i) {
                // The 250 operations of a thread split into 50 saves of the shared record, 50
                // saves of its own record, 50 reads, and 100 event writes, because default takes
                // both remainders 3 and 4.
                switch (i % 5) {
                case 0:
                    // Here i is 0, 5, 10, 15 and so on, so the status runs through 0, 2, 1, 0 and
                    // the record keeps changing.
                    sessions().saveOrUpdateSSID("SHARED", i % 3);  // every thread writes the same id
                    break;
                case 1:
                    sessions().saveOrUpdateSSID(own, VQSessionStatusActive);
                    break;
                case 2: {
                    // The result does not matter; this case puts reads among the writes of the
                    // other threads.
                    VQUnitOfWork work = unitOfWork();
                    const auto found = events().eventsForSSIDString(own, work);
                    (void)found;
                    break;
                }
                default:
                    store(QStringLiteral("e%1").arg(i), std::nullopt, own);
                }
            }
        });
    }
    for (auto& worker : workers)
        worker.join();

    // Each thread may find the record missing at first, yet the race must end with a single one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VQSSID WHERE name = 'SHARED'"), 1);
    for (int t = 0; t < threads; ++t) {
        SCOPED_TRACE(t);
        // With 250 operations this is 2 * 250 / 5 = 100, so one lost or doubled write fails the
        // check.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM VQEvent WHERE ssid = 'T%1'").arg(t)), 2 * operations / 5);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM VQSSID WHERE name = 'T%1'").arg(t)), 1);
    }
    // A failed save logs a line that begins with Tallyvane, so this also shows that no write was
    // given up.
    EXPECT_FALSE(log.contains("Tallyvane")) << log.lines().join('\n').toStdString();
}

TEST(EventStore, DamagedFileIsMovedAsideAndANewStoreMade)
{
    const QString path = storePath();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text is 40 bytes long, which makes a file of 8000 bytes. It does not begin with the
        // SQLite header string, so it cannot be opened as a database.
        file.write(QByteArray("this is not a database file, only text. ").repeated(200));
    }
    LogCapture log;
    store("after", std::nullopt, "S");
    EXPECT_TRUE(log.contains("is damaged")) << log.lines().join('\n').toStdString();
    EXPECT_EQ(eventNames("S"), QStringList{"after"});
    // The file moved aside gets a varying suffix after its old name, so it is found by pattern.
    // Its content is checked below because it must be kept, not emptied.
    const QStringList aside = QDir(QFileInfo(path).absolutePath()).entryList({"tallyvane.db.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(path).absolutePath() + '/' + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().startsWith("this is not a database file"));
}

TEST(EventStore, PageDamagedWhileRunningIsMovedAsideToo)
{
    store("before", std::nullopt, "S");
    VQAnalyticsCoreDataManager::sharedManager().reset();
    const QString path = storePath();
    // The checkpoint copies the log into the database file and empties the log. Pages left in the
    // log would be read in place of the overwritten ones and hide the damage.
    execSql("PRAGMA wal_checkpoint(TRUNCATE)");
    {
        // Overwrite every page after the first with noise: the header still reads, the tables do not.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        // Without a second page there would be nothing to damage, and the length written below
        // would not be positive.
        ASSERT_GT(size, 4096);
        file.seek(4096);
        file.write(QByteArray(int(size - 4096), '\x5a'));
    }
    LogCapture log;
    // This write may be the one that meets the damage, so its event is allowed to be lost. The
    // next one has to be stored.
    store("first try", std::nullopt, "S");
    store("after", std::nullopt, "S");
    EXPECT_TRUE(log.contains("is damaged")) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(eventNames("S").contains("after"));
    EXPECT_EQ(pragmaText("integrity_check"), "ok");
}

TEST(EventStore, UnopenableFileFailsWritesWithTheirLineAndReadsEmpty)
{
    const QString path = storePath();
    ASSERT_TRUE(QDir().mkpath(path));  // a folder where the file should be: cannot be opened, even by root
    LogCapture log;
    store("x", std::nullopt, "S");
    sessions().saveOrUpdateSSID("S", VQSessionStatusActive);
    EXPECT_TRUE(log.contains("error add persistent store for url"));
    EXPECT_TRUE(log.contains("Tallyvane: Warning! Wasn't able to save event with reason"));
    // A unit of work is handed out even when the store cannot be opened. Callers can ask it
    // whether it is available, and reads through it give empty lists.
    VQUnitOfWork work = unitOfWork();
    EXPECT_FALSE(work.isAvailable());
    EXPECT_TRUE(events().eventsForSSIDString("S", work).isEmpty());
    EXPECT_TRUE(sessions().allSSID(work).isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());  // left as it was
}

// Writes events one transaction each and reports every thousandth commit until it is killed.
TESTENV_CHILD(store_writer)
{
    // The running number is the event's name, which lets the parent look for gaps. The loop has no
    // end of its own; the parent's kill stops it.
    for (int i = 0;; ++i) {
        store(QStringLiteral("%1").arg(i), QVariantMap{{"i", i}}, "KILLED");
        if ((i + 1) % 1000 == 0) {
            printf("committed %d\n", i + 1);
            // Output to a pipe is buffered in blocks, so without the flush the parent would wait
            // long for a report. The number is printed after store has returned for that many
            // events, so it never runs ahead of them.
            fflush(stdout);
        }
    }
    return 0;
}

TEST(EventStore, KilledWriterLeavesEveryCommittedEvent)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--testenv-child", "store_writer"});
    ASSERT_TRUE(child.waitForStarted());
    int reported = 0;
    // The wait fails when the writer ends or stays silent for 30 seconds. The loop then stops, and
    // the assertion after it reports the shortfall.
    while (reported < 3000 && child.waitForReadyRead(30000)) {
        // Taking whole lines only keeps a number split between two reads from being parsed in
        // part. The prefix has ten characters, so "committed 3000" gives 3000.
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("committed "))
                reported = line.mid(10).toInt();
        }
    }
    ASSERT_GE(reported, 3000);
    ::kill(pid_t(child.processId()), SIGKILL);
    // The writer must be gone before the store is inspected, or it could still add events between
    // the checks.
    child.waitForFinished();

    EXPECT_EQ(pragmaText("integrity_check"), "ok");
    const qint64 count = scalar("SELECT COUNT(*) FROM VQEvent WHERE ssid = 'KILLED'");
    // The writer goes on between its last report and the kill, so more events than reported is
    // normal, but fewer means a committed event was lost.
    EXPECT_GE(count, reported);
    // Every event from the first to the last stored one is there, without a gap.
    const QList<StoredEvent> stored = storedEvents();
    ASSERT_EQ(stored.size(), count);
    for (qint64 i = 0; i < count; ++i)
        ASSERT_EQ(stored[i].body.value("event").toString(), QString::number(i));
}
