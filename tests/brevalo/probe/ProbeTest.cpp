/*
 * Runs the probe program as a child process against a local catalogue server and checks its exit
 * code and printed text. Each test sets up a CatalogueWorld, passes the server's address for the
 * catalogue, and reads the output once the process has ended. Any change to the served catalogue
 * is made before the child starts, because the server answers from another thread.
 */
#include "support/CatalogueWorld.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

namespace {

// What one finished run left behind. Tests print both streams when the exit code is wrong, as that
// is the main clue to a failure in another process.
struct ProbeRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Blocks for up to 60 seconds. A timeout is recorded as a test failure but does not stop the
// function, so the result is then not meaningful.
ProbeRun runProbe(const QStringList& args)
{
    QProcess probe;
    probe.start(QStringLiteral(BREVALO_PROBE_FILE), args);
    // The server answers on a thread of its own, so this thread may simply wait.
    EXPECT_TRUE(probe.waitForFinished(60'000));
    return {probe.exitCode(), QString::fromUtf8(probe.readAllStandardOutput()),
            QString::fromUtf8(probe.readAllStandardError())};
}

// Finds the count at the end of the line for the banner with this index: "  #0 some text: 3000"
// gives 3000 for index 0. Multiline mode lets ^ and $ match at every line. A missing line gives
// -1, which cannot be mistaken for a banner picked zero times.
int countOf(const QString& out, int index)
{
    const QRegularExpression line(QStringLiteral("^  #%1 .*: (\\d+)$").arg(index), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(out);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace

TEST(Probe, PicksBannersByWeight)
{
    adstest::CatalogueWorld world;
    const QString base = world.server.url("/").toString();
    const ProbeRun run = runProbe({"--catalogue", base, "--lookup", base, "pick", "banners", "--times", "4000"});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.err.split(u'\n').contains(QStringLiteral("load")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("names: loaded")));
    const int first = countOf(run.out, 0);
    const int second = countOf(run.out, 1);
    // Weights 3 and 1 give expected shares of 3,000 and 1,000 in 4,000 picks. The standard
    // deviation is about 27, so a margin of 110 is roughly four deviations and a chance failure is
    // rare.
    EXPECT_NEAR(first, 3000, 110) << run.out.toStdString();
    EXPECT_NEAR(second, 1000, 110) << run.out.toStdString();
    EXPECT_EQ(first + second, 4000);
    EXPECT_TRUE(run.out.contains(QStringLiteral("name \"Web ExampleApp\"")));
}

TEST(Probe, PreparesTheVideoInItsOwnCacheFolder)
{
    adstest::CatalogueWorld world;
    const QString base = world.server.url("/").toString();
    const ProbeRun run = runProbe({"--catalogue", base, "--lookup", base, "prepare", "video"});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // The child inherits this process's environment, so both resolve the same cache root.
    const QString folder = QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME")) + QStringLiteral("/brevalo-probe");
    EXPECT_TRUE(run.out.contains(QStringLiteral("wrote %1/clip_a.mp4").arg(folder))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("wrote %1/end_a.png").arg(folder)));
    EXPECT_TRUE(run.out.contains(QStringLiteral("wrote %1/savedAds").arg(folder)));
    EXPECT_FALSE(QDir(QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME")) + QStringLiteral("/Wordmere"))
                     .exists(QStringLiteral("clip_a.mp4")));

    // The second run depends on the files of the first: same world, same cache folder, hence
    // nothing left to write.
    const ProbeRun again = runProbe({"--catalogue", base, "--lookup", base, "prepare", "video"});
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.contains(QStringLiteral("wrote nothing"))) << again.out.toStdString();
}

TEST(Probe, SaysWhenTheCatalogueGivesNothing)
{
    adstest::CatalogueWorld world;
    // An error status stands for a catalogue that cannot be had. That ends with exit code 1,
    // whereas leaving out --lookup below ends with 2.
    world.catalogueReply = LoopbackHttpServer::Reply::withStatus(500, "{}");
    const QString base = world.server.url("/").toString();
    const ProbeRun run = runProbe({"--catalogue", base, "--lookup", base, "pick", "banners"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains(QStringLiteral("reply: none")));
    EXPECT_EQ(runProbe({"--catalogue", base, "pick", "banners"}).exitCode, 2);
}

// Picture addresses holding "%2F" and "%00" are printed as they are, and the counts stay right.
TEST(Probe, CountsStayRightForAddressesWithPercentSigns)
{
    adstest::CatalogueWorld world;
    // QVariant containers hand out copies, so the changed banner has to be put back into the list
    // and the list into the map before the reply is built.
    QVariantMap catalogue = world.catalogue();
    QVariantList banners = catalogue.value("banners").toList();
    QVariantMap first = banners[0].toMap();
    // In QString::arg, "%2" is a place marker, so text built by chained arg() calls could have a
    // later value put inside this address.
    first["img"] = world.server.url("/").toString() + "media/a%2Fb%00c.gif";
    banners[0] = first;
    catalogue["banners"] = banners;
    world.catalogueReply = LoopbackHttpServer::Reply::ok(QJsonDocument::fromVariant(catalogue).toJson());
    const QString base = world.server.url("/").toString();
    const ProbeRun run = runProbe({"--catalogue", base, "--lookup", base, "pick", "banners", "--times", "400"});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("/media/a%2Fb%00c.gif: ")) << run.out.toStdString();
    // A line that could not be parsed would count as -1 and break the sum of 400.
    EXPECT_EQ(countOf(run.out, 0) + countOf(run.out, 1), 400) << run.out.toStdString();
}
