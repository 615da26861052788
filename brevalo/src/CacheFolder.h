#pragma once

#include <QString>
#include <QUrl>

namespace brevalo {

// Brevalo's files in the per-application cache folder. Names of downloaded media never come from server
// text unchecked: a plain last path component is kept, anything else gets a name hashed from the URL.
class CacheFolder {
public:
    // The per-application cache folder, created on first use.
    [[nodiscard]] static QString path();

    // The file name a download from `url` is kept under: the last path component when it is made of
    // [A-Za-z0-9._-], does not start with "." and is not the cache file's own name; otherwise a name
    // derived from the whole URL.
    [[nodiscard]] static QString fileNameForUrl(const QUrl& url);

    // `folder`/`fileNameForUrl(url)`, or "" when that would not lie directly inside `folder`.
    [[nodiscard]] static QString filePathForUrl(const QString& folder, const QUrl& url);

    // The name of the catalogue cache file, which no download may take.
    static constexpr const char* kSavedAdsName = "savedAds";
};

}  // namespace brevalo
