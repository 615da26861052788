/*
 * Fetches a catalogue of banners and videos, looks up application names for the entries' links,
 * and downloads the media of a randomly picked entry into the cache folder. Construction starts
 * the request; handleCatalogueReply stores the answer and queues the name look-ups, and
 * downloadBanner and downloadVideo pick an entry once those have ended. Until then both reschedule
 * themselves by timer. While the machine is offline, picks come from the entries kept in cache_.
 * Results are announced by signals and kept as URLs, and an entry enters cache_ only when its
 * media are on disk.
 */
#include "AdsDownloader.h"

#include "AdsMacHelper.h"
#include "CacheFolder.h"
#include "Catalogue.h"
#include "Network.h"

#include <brevalo/Brevalo.h>
#include <brevalo/BrevaloHelpers.h>

#include <platform/Bundle.h>
#include <platform/Defaults.h>
#include <platform/MainQueue.h>
#include <platform/ReplyLimits.h>

#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QSaveFile>
#include <QThread>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>

namespace brevalo {

namespace {

const QString kDefaultCatalogue = QStringLiteral("https://ads.quorvex.com");
const QString kDefaultLookup = QStringLiteral("https://lookup.quorvex.com");

QString settingOr(const char* key, const QString& fallback)
{
    // Trimmed before the test, so a setting made of blanks alone counts as unset.
    const QString value = platform::Defaults::toText(ZAVObjForKey(QLatin1String(key))).trimmed();
    return value.isEmpty() ? fallback : value;
}

AdsDownloader::Environment completed(AdsDownloader::Environment env)
{
    // Only members left empty are filled in. The constructor starts a request at once, so the
    // timers, the online test and the addresses must be complete before its body runs.
    if (!env.timers)
        env.timers = &Services::current().timerService();
    if (!env.random)
        env.random = systemRandom();
    if (!env.isOnline)
        env.isOnline = [] { return AdsMacHelper::isInternetConnection(); };
    if (!env.deviceId)
        env.deviceId = [] { return AdsMacHelper::getSystemUUID(); };
    if (env.cacheFolder.isEmpty())
        env.cacheFolder = CacheFolder::path();
    if (env.catalogueBaseUrl.isEmpty())
        env.catalogueBaseUrl = settingOr(AdsDownloader::kCatalogueSetting, kDefaultCatalogue);
    if (env.lookupBaseUrl.isEmpty())
        env.lookupBaseUrl = settingOr(AdsDownloader::kLookupSetting, kDefaultLookup);
    return env;
}

QString withoutTrailingSlash(QString text)
{
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

// Set when the application starts to quit: a thread waiting for a name look-up stops waiting, so that
// the end of the program (which waits for the thread pool) is not held up by a slow network.
std::atomic<bool> applicationQuitting{false};

constexpr qint64 kDownloadBufferBytes = 256 * 1024;

void watchForQuit()
{
    static std::once_flag once;
    // The application object must exist by the first call, because call_once does not try again
    // after a run that found none.
    std::call_once(once, [] {
        if (auto* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [] { applicationQuitting = true; });
    });
}

}  // namespace

AdsDownloader::AdsDownloader() : AdsDownloader(Environment{}) {}

// env_ has to be declared before cache_ in the class: members are built in declaration order, and
// the cache path is read from the completed env_.
AdsDownloader::AdsDownloader(Environment environment)
    : env_(completed(std::move(environment))),
      cache_(env_.cacheFolder + u'/' + QLatin1String(CacheFolder::kSavedAdsName))
{
    watchForQuit();
    downloadJSONWithComplitionBlock();
}

AdsDownloader::~AdsDownloader()
{
    // The retry actions capture a bare this, so none may fire after destruction.
    for (auto id : {bannerNoReplyRetry_, videoNoReplyRetry_, bannerNamesRetry_, videoNamesRetry_})
        env_.timers->cancel(id);
    for (QNetworkReply* task :
         {jsonTask_.data(), bannerTask_.data(), videoTask_.data(), videoInterstitialTask_.data()}) {
        if (task) {
            // Disconnected first because abort() can emit finished at once, which would run the
            // handlers on an object that is being destroyed.
            task->disconnect(this);
            task->abort();
            task->deleteLater();
        }
    }
}

QUrl AdsDownloader::catalogueUrl() const
{
    // With the slashes removed, a base address gives the same URL whether or not it was configured
    // with a slash at its end.
    return QUrl(withoutTrailingSlash(env_.catalogueBaseUrl) + QLatin1String(Catalogue::kRequestPath));
}

bool AdsDownloader::isRunning(const QPointer<QNetworkReply>& task) const
{
    return task && task->isRunning();
}

std::optional<QVariantMap> AdsDownloader::replyJSON() const
{
    // While online the result is empty until a catalogue has been parsed, which readyToPick takes
    // as the sign to ask again. While offline there is always a map, though it may hold no
    // entries.
    if (env_.isOnline())
        return reply_;
    return cache_.infoDictionary();
}

QByteArray AdsDownloader::generateRequest() const
{
    QString deviceId = env_.deviceId();
    if (deviceId.isEmpty())
        deviceId = QStringLiteral("(null)");
    const QVariant configured = ZAVMainAppBundle().infoValue(QStringLiteral("TallyvaneAppId"));
    // A value that is not a string is treated like a missing one, and both fall back to the
    // default id.
    QString appId = configured.typeId() == QMetaType::QString ? configured.toString() : QString();
    if (appId.isEmpty())
        appId = QLatin1String(Catalogue::kDefaultAppId);
    return Catalogue::requestBody(deviceId, appId, QString::fromLatin1(BrevaloVersion));
}

void AdsDownloader::downloadJSONWithComplitionBlock(std::function<void()> followUp)
{
    // Stored before the running test, so a call made during a request joins it: its follow-up runs
    // when that request ends, and no second one is sent.
    if (followUp)
        followUps_.push_back(std::move(followUp));
    if (isRunning(jsonTask_))
        return;

    if (!env_.isOnline()) {
        reply_ = cache_.infoDictionary();
        // The list is emptied before the blocks run, since a block may call this method again and
        // append to followUps_ during the loop.
        const auto pending = std::exchange(followUps_, {});
        for (const auto& block : pending)
            block();
        return;
    }

    QNetworkReply* task = Network::post(catalogueUrl(), generateRequest(), Network::kMaxReplyBytes, env_.timers);
    if (!task) {
        // The configured endpoint may not be fetched: the same as a request that got no reply.
        QPointer<AdsDownloader> self(this);
        // Queued so that follow-ups run after this call has returned, as they do with a real
        // request. The guarded pointer covers destruction in between.
        platform::MainQueue::async([self] {
            if (self)
                self->handleCatalogueReply(nullptr);
        });
        return;
    }
    jsonTask_ = task;
    connect(task, &QNetworkReply::finished, this, [this, task] { handleCatalogueReply(task); });
}

void AdsDownloader::handleCatalogueReply(QNetworkReply* task)
{
    std::optional<QVariantMap> parsed;
    if (task) {
        task->deleteLater();
        // Written whatever the debug mode.
        qInfo("load");
        if (Network::succeeded(task))
            parsed = Catalogue::parseReply(task->readAll());
    }
    // A failed request also clears the previous reply, so picks made online wait for the next
    // successful one.
    reply_ = parsed;
    appNamesLoaded_ = false;
    // Each reply gets a new number. A queued or half-finished name pass compares its own number
    // with the current one and stops when they differ, so names for an old catalogue never reach a
    // new one.
    const quint64 generation = ++replyGeneration_;
    QPointer<AdsDownloader> self(this);
    platform::MainQueue::async([self, generation] {
        if (self && self->replyGeneration_ == generation)
            self->setNameForBanners();
    });
    // The name pass above is only queued, so a follow-up that picks an entry finds appNamesLoaded_
    // still false and goes to the names retry.
    const auto pending = std::exchange(followUps_, {});
    for (const auto& block : pending)
        block();
    emit catalogueFinished(parsed.has_value());
}

std::optional<QVariantMap> AdsDownloader::getInfoObjectWithConsideringWeightForKey(const QString& key) const
{
    const std::optional<QVariantMap> reply = replyJSON();
    if (!reply)
        return std::nullopt;
    const QVariantList entries = Catalogue::list(*reply, key);
    if (entries.isEmpty())
        return std::nullopt;
    // The random source comes from env_, so a caller that supplies its own controls the choice.
    return WeightedChoice::pickEntry(entries, env_.random);
}

void AdsDownloader::setNameForBanners()
{
    if (!reply_)
        return;
    QStringList links;
    for (const QString& key : {kMainBannerKey, kMainVideoKey}) {
        for (const QVariant& entry : Catalogue::list(*reply_, key)) {
            const QString link = Catalogue::text(entry.toMap(), kBannerURL);
            // Entries that share a link cost one look-up; applyNames gives the name to each of
            // them through the map.
            if (!link.isEmpty() && !links.contains(link))
                links.append(link);
        }
    }
    resolveNames(replyGeneration_, links, {});
}

void AdsDownloader::resolveNames(quint64 generation, QStringList links, QMap<QString, QString> names)
{
    // Checked at each step, because a new reply can arrive while a look-up is under way.
    if (generation != replyGeneration_)
        return;
    // An empty list still goes on to applyNames, which sets the flag that readyToPick waits for.
    if (links.isEmpty()) {
        applyNames(names);
        return;
    }
    const QString link = links.takeFirst();
    // Look-ups run one after another: with links A and B, B is asked only when A has answered. A
    // failed look-up also calls back, with a fallback name, so one bad link does not stop the
    // chain.
    lookUpAppName(link, true, [this, generation, links, names, link](const QString& name) mutable {
        names.insert(link, name);
        resolveNames(generation, links, names);
    });
}

void AdsDownloader::applyNames(const QMap<QString, QString>& names)
{
    auto named = [&names](const QVariantList& entries) {
        QVariantList out;
        for (const QVariant& item : entries) {
            QVariantMap entry = item.toMap();
            const QString link = Catalogue::text(entry, kBannerURL);
            if (names.contains(link))
                entry.insert(kMainNameKey, names.value(link));
            out.append(entry);
        }
        return out;
    };
    // Dereferencing reply_ is valid here: setNameForBanners returns when there is none, and the
    // place that can empty it also raises the generation, which ends the pass before this point.
    const QVariantList banners = named(Catalogue::list(*reply_, kMainBannerKey));
    const QVariantList videos = named(Catalogue::list(*reply_, kMainVideoKey));
    if (!banners.isEmpty() && !videos.isEmpty()) {
        reply_->insert(kMainVideoKey, videos);
        reply_->insert(kMainBannerKey, banners);
    }
    appNamesLoaded_ = true;
    emit namesLoaded();
}

void AdsDownloader::lookUpAppName(const QString& link, bool isWeb, NameCallback done)
{
    const QUrl url = Catalogue::lookupUrl(env_.lookupBaseUrl, Catalogue::idFromMarketLink(link));
    QNetworkReply* task = url.isValid() ? Network::get(url, Network::kMaxReplyBytes, env_.timers) : nullptr;
    if (!task) {
        // The callback is queued even when no request can be made. appNameFromMarketLink depends
        // on this: a callback made directly would quit its event loop before exec() had started,
        // and the loop would then wait for ever.
        platform::MainQueue::async(
            [isWeb, done = std::move(done)] { done(Catalogue::displayName(std::nullopt, isWeb)); });
        return;
    }
    connect(task, &QNetworkReply::finished, this, [task, isWeb, done = std::move(done)] {
        task->deleteLater();
        std::optional<QVariantMap> result;
        if (Network::succeeded(task))
            result = Catalogue::firstLookupResult(task->readAll());
        done(Catalogue::displayName(result, isWeb));
    });
}

void AdsDownloader::retry(platform::TimerService::TimerId& slot, int delayMs, std::function<void()> action)
{
    // One pending timer per slot: repeated calls while it runs neither add another nor push back
    // its time.
    if (slot && env_.timers->isActive(slot))
        return;
    slot = env_.timers->schedule(delayMs, std::move(action));
}

bool AdsDownloader::readyToPick(const PickKind& kind)
{
    if (isRunning(*kind.task))
        return false;
    if (!replyJSON()) {
        // The timer requests the catalogue again and passes the pick as follow-up. If that fails
        // too, the pick comes back here and sets the next timer; if it succeeds, the pick moves on
        // to the wait for names.
        retry(*kind.noReplyRetry, kind.noReplyDelayMs,
              [this, again = kind.again] { downloadJSONWithComplitionBlock([this, again] { (this->*again)(); }); });
        return false;
    }
    if (!appNamesLoaded_) {
        retry(*kind.namesRetry, kNamesPendingRetryMs, [this, again = kind.again] { (this->*again)(); });
        return false;
    }
    return true;
}

void AdsDownloader::downloadBanner()
{
    if (!readyToPick({&bannerTask_, &bannerNoReplyRetry_, kBannerNoReplyRetryMs, &bannerNamesRetry_,
                      &AdsDownloader::downloadBanner}))
        return;
    bannerInfo_ = getInfoObjectWithConsideringWeightForKey(kMainBannerKey).value_or(QVariantMap());
    if (bannerInfo_.isEmpty())
        return;
    const std::optional<QUrl> picture = Catalogue::url(bannerInfo_, kBannerImgURL);
    if (!picture)
        return;
    // Copied for the callback, because a later pick may overwrite bannerInfo_ before this download
    // ends.
    const QVariantMap entry = bannerInfo_;
    // For a picture already on disk the callback has run before the call returns, and bannerTask_
    // becomes null, which isRunning reads as idle.
    bannerTask_ = downloadDataToCacheDirectoryFromURL(*picture, [this, entry](const std::optional<QUrl>& file) {
        if (!file)
            return;
        bannerURL_ = *file;
        linkBannerURL_ = Catalogue::url(entry, kBannerURL).value_or(QUrl());
        cache_.addBannerInfo(entry);
        emit bannerDownloaded(*file);
    });
}

void AdsDownloader::downloadVideo()
{
    if (!readyToPick(
            {&videoTask_, &videoNoReplyRetry_, kVideoNoReplyRetryMs, &videoNamesRetry_, &AdsDownloader::downloadVideo}))
        return;
    const std::optional<QVariantMap> entry = getInfoObjectWithConsideringWeightForKey(kMainVideoKey);
    if (!entry)
        return;
    const QVariantList renditions = Catalogue::list(*entry, kVideoDateKey);
    if (renditions.isEmpty())
        return;
    // The remainder keeps the index in range: a random value of 7 with 3 renditions gives index 1.
    // The empty list was ruled out above, so there is no division by zero.
    const quint32 index = env_.random() % quint32(renditions.size());
    const std::optional<QUrl> video = Catalogue::url(renditions.at(qsizetype(index)).toMap(), kVideoCapture);
    if (!video)
        return;
    const QVariantMap chosen = *entry;
    const auto videoDone = [this, chosen](const std::optional<QUrl>& videoFile) {
        if (!videoFile)
            return;
        // Cleared as soon as a new video file is there, so no picture URL is held until the one
        // for this entry has arrived.
        interstitialVideoURL_.clear();
        const std::optional<QUrl> picture = Catalogue::url(chosen, kVideoImg);
        if (!picture)
            return;
        const QUrl v = *videoFile;
        videoInterstitialTask_ =
            downloadDataToCacheDirectoryFromURL(*picture, [this, chosen, v](const std::optional<QUrl>& p) {
                if (!p)
                    return;
                // Set together and only when both files are present, so video, link, picture and
                // entry belong to each other. If the picture fails, videoURL_ keeps its former
                // value.
                videoURL_ = v;
                linkVideoURL_ = Catalogue::url(chosen, kVideoURL).value_or(QUrl());
                interstitialVideoURL_ = *p;
                videoInfo_ = chosen;
                cache_.addVideoInfo(chosen);
                emit videoPrepared(v, *p);
            });
    };
    videoTask_ = downloadDataToCacheDirectoryFromURL(*video, videoDone, Network::kMaxVideoBytes);
}

QString AdsDownloader::appNameFromMarketLink(const QString& link, bool isWeb)
{
    if (QThread::currentThread() == thread()) {
        // Blocking this thread would also stop the network events it waits for, so a nested event
        // loop runs instead. Other events are handled meanwhile, and callers must expect that.
        QEventLoop loop;
        QString name;
        lookUpAppName(link, isWeb, [&](const QString& found) {
            name = found;
            loop.quit();
        });
        loop.exec();
        return name;
    }
    // The look-up runs on this client's thread, where its network manager lives; the caller waits, but
    // never longer than one transfer may take, so a stopped event loop cannot hold it for ever.
    auto answer = std::make_shared<std::promise<QString>>();
    std::future<QString> future = answer->get_future();
    QPointer<AdsDownloader> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, link, isWeb, answer] {
            if (!self) {
                answer->set_value(Catalogue::displayName(std::nullopt, isWeb));
                return;
            }
            self->lookUpAppName(link, isWeb, [answer](const QString& found) { answer->set_value(found); });
        },
        Qt::QueuedConnection);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(Network::kTransferTimeoutMs + 5000);
    // Waits in steps of 50 ms so that quitting is noticed quickly. The deadline adds 5 seconds to
    // the transfer limit, and on either exit the caller gets the fallback name.
    while (future.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (applicationQuitting || std::chrono::steady_clock::now() >= deadline)
            return Catalogue::displayName(std::nullopt, isWeb);
    }
    return future.get();
}

QNetworkReply* AdsDownloader::downloadDataToCacheDirectoryFromURL(const QUrl& url, FileCallback done, qint64 maxBytes)
{
    // The callback may run before this returns. That happens with a null result when there is no
    // usable path or request, and with the file when it is already cached; in these cases no reply
    // is returned. Otherwise it runs when the returned reply finishes.
    const QString path = CacheFolder::filePathForUrl(env_.cacheFolder, url);
    if (path.isEmpty()) {
        done(std::nullopt);
        return nullptr;
    }
    if (QFile::exists(path)) {
        done(QUrl::fromLocalFile(path));
        return nullptr;
    }
    QNetworkReply* task = Network::get(url, maxBytes, env_.timers);
    if (!task) {
        done(std::nullopt);
        return nullptr;
    }
    // Read as it arrives, so the network thread need hand over no more than a small buffer at a time.
    platform::setReplyReadBuffer(task, kDownloadBufferBytes);
    // Streamed to a temporary file that replaces the target only for a complete 2xx reply with a body; a
    // reply cut off (past its byte limit or deadline, or by the network) leaves no file.
    auto file = std::make_shared<QSaveFile>(path);
    struct Progress {
        bool writable = false;
        qint64 written = 0;
    };
    auto progress = std::make_shared<Progress>();
    // Unbuffered, so that a write the disk refuses is seen at once, not in a flush the commit ignores.
    progress->writable = file->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // Moves what has arrived into the temporary file. The data is read before the tests, so the
    // body of an error reply is drained and dropped.
    auto take = [task, file, progress, maxBytes] {
        const int status = Network::httpStatus(task);
        const QByteArray chunk = task->readAll();
        if (!progress->writable || status < 200 || status >= 300 || chunk.isEmpty())
            return;
        if (file->write(chunk) != chunk.size())
            progress->writable = false;
        progress->written += chunk.size();
        if (progress->written > maxBytes) {
            // Must come before abort(), which can emit finished at once; that handler then sees
            // the transfer as failed. A body of exactly maxBytes is still accepted.
            progress->writable = false;
            task->abort();
        }
    };
    connect(task, &QNetworkReply::readyRead, this, take);
    connect(task, &QNetworkReply::finished, this, [task, file, progress, take, path, done = std::move(done)] {
        task->deleteLater();
        // Picks up bytes that came after the last readyRead; without this the end of the file
        // could be missing.
        take();
        // commit() stands last because it replaces the target: if an earlier test fails it is not
        // reached, and the temporary file is discarded below.
        const bool ok = progress->writable && Network::succeeded(task) && progress->written > 0 &&
                        file->size() == progress->written && file->commit();
        if (!ok) {
            file->cancelWriting();
            done(std::nullopt);
            return;
        }
        done(QUrl::fromLocalFile(path));
    });
    return task;
}

QUrl AdsDownloader::bannerURL()
{
    // Starts a pick but does not wait for it. The returned URL is the new banner only if its
    // picture was already cached; otherwise it is the previous one, or an empty URL before the
    // first banner.
    downloadBanner();
    return bannerURL_;
}

}  // namespace brevalo
