// brevalo-probe: runs Brevalo's catalogue client against given hosts and prints what it did.
//
//   brevalo-probe --catalogue URL --lookup URL pick banners|video [--times N]
//   brevalo-probe --catalogue URL --lookup URL prepare video
//
// It runs under an application name of its own, so its cache folder and settings never mix with the
// program's. A loopback catalogue counts as reachable; otherwise the system's connection test decides.

#include "AdsDownloader.h"
#include "AdsMacHelper.h"
#include "Catalogue.h"

#include <platform/NetworkPolicy.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <cstdio>

namespace {

// Two minutes for each wait, not for the whole run: the reply, the names and the video each get a
// new deadline.
constexpr int kWaitMs = 120'000;

void out(const QString& line)
{
    // The flush makes each line appear at once even when the output goes to a pipe, so progress
    // can be followed during the long waits.
    std::fputs(qUtf8Printable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// The program never calls exec(), so signals that depend on the event loop arrive only while this
// loop runs. The condition is tested before the deadline: one that is already true returns at
// once, and one met in the last slice still counts as success.
bool waitFor(const std::function<bool()>& done, int timeoutMs = kWaitMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // The 50 ms limit returns control regularly, so that done() and the deadline are looked at
        // again even under a steady flow of events.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Maps each file's full path to its modification time. Hidden files are included, subfolders are
// not, and a folder that does not exist gives an empty map.
QMap<QString, QDateTime> snapshot(const QString& folder)
{
    QMap<QString, QDateTime> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        files.insert(info.absoluteFilePath(), info.lastModified());
    return files;
}

int pick(brevalo::AdsDownloader& client, const QString& key, int times)
{
    const QVariantList entries = brevalo::Catalogue::list(client.replyJSON().value_or(QVariantMap()), key);
    QMap<int, int> counts;
    int none = 0;
    for (int i = 0; i < times; ++i) {
        const std::optional<QVariantMap> chosen = client.getInfoObjectWithConsideringWeightForKey(key);
        // The chosen entry is found again by value, so identical entries share the first one's
        // index and the later ones show 0. An entry not in the list counts as none, like no choice
        // at all; with 1000 picks, the counts and none therefore add up to 1000.
        const qsizetype index = chosen ? entries.indexOf(QVariant(*chosen)) : -1;
        if (index < 0)
            ++none;
        else
            ++counts[int(index)];
    }
    out(QStringLiteral("pick %1 x%2").arg(key, QString::number(times)));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QVariantMap entry = entries[i].toMap();
        const QVariant weight = entry.value(brevalo::kBannerWeight);
        // One substitution for all: text from the catalogue may itself hold "%2" and the like.
        out(QStringLiteral("  #%1 weight %2 name \"%3\" img %4: %5")
                .arg(QString::number(i), weight.isValid() ? weight.toString() : QStringLiteral("-"),
                     brevalo::Catalogue::text(entry, brevalo::kMainNameKey),
                     brevalo::Catalogue::text(entry, brevalo::kBannerImgURL), QString::number(counts.value(int(i)))));
    }
    out(QStringLiteral("  none: %1").arg(none));
    return 0;
}

int prepareVideo(brevalo::AdsDownloader& client)
{
    const QString folder = client.environment().cacheFolder;
    // Must be taken before the download starts, as files written in between would look as if they
    // had been cached already.
    const QMap<QString, QDateTime> before = snapshot(folder);
    bool prepared = false;
    // Connected before downloadVideo(), because a signal emitted during that call would otherwise
    // be missed and the wait would run to its end.
    QObject::connect(&client, &brevalo::AdsDownloader::videoPrepared, [&prepared] { prepared = true; });
    client.downloadVideo();
    if (!waitFor([&] { return prepared; })) {
        out(QStringLiteral("video: not prepared (no entry, no rendition, or a download failed)"));
        return 1;
    }
    out(QStringLiteral("video: %1").arg(client.videoURL().toLocalFile()));
    out(QStringLiteral("end picture: %1").arg(client.interstitialVideoURL().toLocalFile()));
    out(QStringLiteral("store link: %1").arg(client.linkVideoURL().toString()));
    out(QStringLiteral("name: %1").arg(brevalo::Catalogue::text(client.videoInfo(), brevalo::kMainNameKey)));
    const QMap<QString, QDateTime> after = snapshot(folder);
    int written = 0;
    for (auto it = after.begin(); it != after.end(); ++it) {
        // For a new file, value() returns an invalid QDateTime, which differs from any real time,
        // so this one test catches both new and rewritten files. Files that were removed are not
        // reported.
        if (before.value(it.key()) != it.value()) {
            out(QStringLiteral("wrote %1").arg(it.key()));
            ++written;
        }
    }
    if (written == 0)
        out(QStringLiteral("wrote nothing (every file was in the cache already)"));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brevalo-probe"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs Brevalo's catalogue client and prints what it did."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("catalogue"), QStringLiteral("Catalogue base URL (https, or http on loopback)."),
                      QStringLiteral("URL")});
    parser.addOption({QStringLiteral("lookup"), QStringLiteral("Store look-up base URL."), QStringLiteral("URL")});
    parser.addOption({QStringLiteral("times"), QStringLiteral("How many picks (pick only)."), QStringLiteral("N"),
                      QStringLiteral("1000")});
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("pick banners | pick video | prepare video"));
    // process() ends the program itself for --help or an unknown option; the checks below handle
    // what the parser cannot judge.
    parser.process(app);

    const QStringList command = parser.positionalArguments();
    const bool isPick =
        command.size() == 2 && command[0] == u"pick" && (command[1] == u"banners" || command[1] == u"video");
    const bool isPrepare = command == QStringList{QStringLiteral("prepare"), QStringLiteral("video")};
    bool timesOk = false;
    // "abc" clears timesOk and "0" fails the range test, and both lead to the help text. The value
    // is checked for prepare as well, where the default of 1000 passes.
    const int times = parser.value(QStringLiteral("times")).toInt(&timesOk);
    if ((!isPick && !isPrepare) || !parser.isSet(QStringLiteral("catalogue")) ||
        !parser.isSet(QStringLiteral("lookup")) || !timesOk || times < 1) {
        std::fputs(qUtf8Printable(parser.helpText()), stderr);
        // Exit codes: 2 for wrong usage, 1 when the reply, the names or the video did not arrive,
        // 0 otherwise, even if every pick found nothing.
        return 2;
    }

    brevalo::AdsDownloader::Environment env;
    env.catalogueBaseUrl = parser.value(QStringLiteral("catalogue"));
    env.lookupBaseUrl = parser.value(QStringLiteral("lookup"));
    const bool loopback = platform::isLoopbackHost(QUrl(env.catalogueBaseUrl).host());
    // Captured by value, because the client gets its own copy of env. For a loopback host the
    // system's connection test is not called at all.
    env.isOnline = [loopback] { return loopback || brevalo::AdsMacHelper::isInternetConnection(); };

    brevalo::AdsDownloader client(env);
    out(QStringLiteral("catalogue: %1").arg(client.catalogueUrl().toString()));
    out(QStringLiteral("cache folder: %1").arg(client.environment().cacheFolder));
    // Three states: empty while nothing has arrived, then true or false. The handler keeps the
    // first result, so a later catalogueFinished cannot change it.
    std::optional<bool> gotReply;
    bool namesLoaded = false;
    QObject::connect(&client, &brevalo::AdsDownloader::catalogueFinished, [&gotReply](bool got) {
        if (!gotReply)
            gotReply = got;
    });
    // Connected before the first wait, since the names may finish loading while the reply is still
    // being waited for; the flag then ends the second wait at once.
    QObject::connect(&client, &brevalo::AdsDownloader::namesLoaded, [&namesLoaded] { namesLoaded = true; });
    // Offline there is no wait, and the command still runs on whatever catalogue the client holds.
    if (!env.isOnline()) {
        out(QStringLiteral("offline: the cache is the catalogue, names are never loaded"));
    } else {
        // gotReply is dereferenced only after waitFor() succeeded, so it holds a value. A timeout
        // and a failed reply end the same way.
        if (!waitFor([&] { return gotReply.has_value(); }) || !*gotReply) {
            out(QStringLiteral("reply: none (no answer, an error status, or not a JSON object)"));
            return 1;
        }
        const QVariantMap reply = client.replyJSON().value_or(QVariantMap());
        out(QStringLiteral("reply: %1 banners, %2 video")
                .arg(QString::number(brevalo::Catalogue::list(reply, brevalo::kMainBannerKey).size()),
                     QString::number(brevalo::Catalogue::list(reply, brevalo::kMainVideoKey).size())));
        if (!waitFor([&] { return namesLoaded; })) {
            out(QStringLiteral("names: not loaded"));
            return 1;
        }
        out(QStringLiteral("names: loaded"));
    }

    // The usage check let only two commands through, so what is not a pick is prepare video.
    if (isPick)
        return pick(client, command[1] == u"banners" ? brevalo::kMainBannerKey : brevalo::kMainVideoKey, times);
    return prepareVideo(client);
}
