#pragma once

#include "AdsCacheInfoStorage.h"
#include "Services.h"
#include "WeightedChoice.h"
#include <platform/TimerService.h>

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

class QNetworkReply;

namespace brevalo {

// The one source of promoted applications: fetches the catalogue, resolves the applications' display
// names at the store's look-up service, picks entries by weight and downloads their media into the
// cache folder for the banner and the splash screen. Offline it answers from the ad cache.
// Everything runs on the main thread; replies and downloads arrive through the event loop. "None" is an
// invalid QUrl or an empty entry map.
class AdsDownloader : public QObject, public AdsDownloading {
    Q_OBJECT
public:
    using FileCallback = std::function<void(const std::optional<QUrl>& file)>;
    using NameCallback = std::function<void(const QString& name)>;
    // Whether a downloaded file may be kept, from its first bytes (up to kCheckedHeadBytes) and its size.
    using FileCheck = std::function<bool(const QByteArray& head, qint64 size)>;
    static constexpr int kCheckedHeadBytes = 64;

    static constexpr int kBannerNoReplyRetryMs = 2000;
    static constexpr int kVideoNoReplyRetryMs = 500;
    static constexpr int kNamesPendingRetryMs = 500;
    // After a second failed catalogue request in a row, each further one doubles the wait before the next
    // preparation asks again, up to this; a reply that parses starts again from the first waits above.
    static constexpr qint64 kLongestNoReplyRetryMs = 10 * 60 * 1000;
    static constexpr qint64 kMaxPictureBytes = 8 << 20;

    // What the client works with; empty members take the defaults of the running program (the library's
    // timers, the system's random numbers, connection test and device id, the cache folder, the
    // catalogue and look-up addresses from the user defaults).
    struct Environment {
        platform::TimerService* timers = nullptr;
        RandomSource random;
        std::function<bool()> isOnline;
        std::function<QString()> deviceId;
        QString cacheFolder;
        QString catalogueBaseUrl;
        QString lookupBaseUrl;
    };

    static constexpr const char* kCatalogueSetting = "BrevaloCatalogueURL";
    static constexpr const char* kLookupSetting = "BrevaloLookupURL";

    // Starts the first catalogue request. The process's one client is Services::current().downloader().
    AdsDownloader();
    explicit AdsDownloader(Environment environment);
    ~AdsDownloader() override;

    // One catalogue request; `followUp` runs after the reply was stored (also after a reply that gave
    // nothing). A call while a request runs adds its follow-up to that request's.
    void downloadJSONWithComplitionBlock(std::function<void()> followUp = {});
    [[nodiscard]] QByteArray generateRequest() const;
    [[nodiscard]] std::optional<QVariantMap> getInfoObjectWithConsideringWeightForKey(const QString& key) const;
    void setNameForBanners();
    // The display name for a store link, looked up at the store's look-up service; `done` runs later.
    void lookUpAppName(const QString& link, bool isWeb, NameCallback done);
    // The same, waiting for the answer: from another thread the look-up runs on the client's thread.
    [[nodiscard]] QString appNameFromMarketLink(const QString& link, bool isWeb) override;
    void downloadBanner();
    void downloadVideo() override;
    // Starts the download of `url` into the cache folder, of at most `maxBytes` (a picture's limit by
    // default); nullptr when nothing was started (the file was there already, and `done` ran at once, or
    // the URL may not be fetched). With a `check`, only a file that passes it is kept or reused: a
    // download that fails it fails, a file on disk that fails it is fetched again.
    QNetworkReply* downloadDataToCacheDirectoryFromURL(const QUrl& url, FileCallback done,
                                                       qint64 maxBytes = kMaxPictureBytes, FileCheck check = {});

    // Picks the next banner and starts its download, then answers the last banner file that is ready.
    [[nodiscard]] QUrl bannerURL();
    [[nodiscard]] QUrl videoURL() const override { return videoURL_; }
    [[nodiscard]] QUrl interstitialVideoURL() const override { return interstitialVideoURL_; }
    [[nodiscard]] QUrl linkBannerURL() const { return linkBannerURL_; }
    [[nodiscard]] QUrl linkVideoURL() const override { return linkVideoURL_; }
    [[nodiscard]] QVariantMap bannerInfo() const { return bannerInfo_; }
    [[nodiscard]] QVariantMap videoInfo() const override { return videoInfo_; }
    // The catalogue in use: the reply while online, the ad cache's copy while offline.
    [[nodiscard]] std::optional<QVariantMap> replyJSON() const;
    [[nodiscard]] bool appNamesLoaded() const { return appNamesLoaded_; }
    [[nodiscard]] AdsCacheInfoStorage& cacheStorage() { return cache_; }
    [[nodiscard]] const Environment& environment() const { return env_; }
    [[nodiscard]] QUrl catalogueUrl() const;
    [[nodiscard]] bool isCatalogueRequestRunning() const { return isRunning(jsonTask_); }
    // Catalogue requests in a row that gave no reply.
    [[nodiscard]] int catalogueFailures() const { return catalogueFailures_; }
    // The wait before a preparation of the kind whose first wait is `firstMs` asks for the catalogue again,
    // after `failures` failed requests in a row.
    [[nodiscard]] static qint64 noReplyRetryMs(int firstMs, int failures);

signals:
    void catalogueFinished(bool gotReply);
    void namesLoaded();
    void bannerDownloaded(const QUrl& file);
    void videoPrepared(const QUrl& video, const QUrl& picture);

private:
    void handleCatalogueReply(QNetworkReply* reply);
    void resolveNames(quint64 generation, QStringList links, QMap<QString, QString> names);
    void applyNames(const QMap<QString, QString>& names);
    void retry(platform::TimerService::TimerId& slot, qint64 delayMs, std::function<void()> action);
    // One kind of preparation (banner or video): its download and its two retries.
    struct PickKind {
        QPointer<QNetworkReply>* task;
        platform::TimerService::TimerId* noReplyRetry;
        int noReplyDelayMs;
        platform::TimerService::TimerId* namesRetry;
        void (AdsDownloader::*again)();
    };
    // Whether a pick may be made now: no download of this kind runs, there is a catalogue and its names
    // are loaded. Otherwise the matching retry is arranged (at most one of each waits).
    [[nodiscard]] bool readyToPick(const PickKind& kind);
    [[nodiscard]] bool isRunning(const QPointer<QNetworkReply>& task) const;

    Environment env_;
    AdsCacheInfoStorage cache_;
    std::optional<QVariantMap> reply_;
    bool appNamesLoaded_ = false;
    quint64 replyGeneration_ = 0;
    int catalogueFailures_ = 0;
    QVariantMap bannerInfo_;
    QVariantMap videoInfo_;
    QUrl bannerURL_;
    QUrl videoURL_;
    QUrl interstitialVideoURL_;
    QUrl linkBannerURL_;
    QUrl linkVideoURL_;
    QPointer<QNetworkReply> jsonTask_;
    QPointer<QNetworkReply> bannerTask_;
    QPointer<QNetworkReply> videoTask_;
    QPointer<QNetworkReply> videoInterstitialTask_;
    std::vector<std::function<void()>> followUps_;
    platform::TimerService::TimerId bannerNoReplyRetry_ = 0;
    platform::TimerService::TimerId videoNoReplyRetry_ = 0;
    platform::TimerService::TimerId bannerNamesRetry_ = 0;
    platform::TimerService::TimerId videoNamesRetry_ = 0;
};

}  // namespace brevalo
