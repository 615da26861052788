#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace brevalo {

// Keys of the promo catalogue's reply and entries.
inline const QString kMainBannerKey = QStringLiteral("banners");
inline const QString kMainVideoKey = QStringLiteral("video");
inline const QString kBannerURL = QStringLiteral("market_url");
inline const QString kVideoURL = kBannerURL;
inline const QString kBannerImgURL = QStringLiteral("img");
inline const QString kVideoImg = kBannerImgURL;
inline const QString kBannerWeight = QStringLiteral("weight");
inline const QString kVideoWeight = kBannerWeight;
inline const QString kBannerImpStatURL = QStringLiteral("imp_stat");
inline const QString kVideoImpStatURL = kBannerImpStatURL;
inline const QString kBannerClickURL = QStringLiteral("click_stat");
inline const QString kVideoClickURL = kBannerClickURL;
inline const QString kBannerDuration = QStringLiteral("r");
inline const QString kVideoDateKey = QStringLiteral("videos");
inline const QString kVideoCapture = QStringLiteral("video_url");
inline const QString kMainNameKey = QStringLiteral("ZAVAppName");

// The catalogue's wire format: the request body, the reply, the store look-up.
class Catalogue {
public:
    static constexpr const char* kDefaultAppId = "mac.000000.mac-store";
    static constexpr const char* kRequestPath = "/mac/5";

    // The request body. The inserted values are JSON-escaped, with every character outside printable
    // ASCII written as \uXXXX, so the body is plain ASCII and an ordinary id goes in unchanged.
    [[nodiscard]] static QByteArray requestBody(const QString& deviceId, const QString& appId, const QString& version);
    [[nodiscard]] static QString jsonEscaped(const QString& text);

    // The catalogue reply: a JSON object at the top, or none. Nulls are dropped so that every entry can be
    // kept in the cache file.
    [[nodiscard]] static std::optional<QVariantMap> parseReply(const QByteArray& body);

    // The store id in a store link: the text after the last "/", lower-cased, every "id" removed.
    [[nodiscard]] static QString idFromMarketLink(const QString& link);
    // `base` + "/lookup?id=" + the id, fully percent-encoded.
    [[nodiscard]] static QUrl lookupUrl(const QString& base, const QString& id);
    // The first element of the look-up reply's "results" list, or none.
    [[nodiscard]] static std::optional<QVariantMap> firstLookupResult(const QByteArray& body);
    // The display name made from a look-up result's "trackName" ("null" when missing): the text before
    // the first "-", without blanks, as "Web %1" when `isWeb`.
    [[nodiscard]] static QString displayName(const std::optional<QVariantMap>& result, bool isWeb);

    // Typed reads of entry fields: text fields give "" unless they hold text; URLs must be valid and have
    // a scheme.
    [[nodiscard]] static QString text(const QVariantMap& entry, const QString& key);
    [[nodiscard]] static std::optional<QUrl> url(const QVariantMap& entry, const QString& key);
    [[nodiscard]] static QVariantList list(const QVariantMap& map, const QString& key);
    // A number given as a number or as numeric text.
    [[nodiscard]] static std::optional<double> number(const QVariantMap& entry, const QString& key);
    [[nodiscard]] static std::optional<double> numberValue(const QVariant& value);
};

}  // namespace brevalo
