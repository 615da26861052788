#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

namespace brevalo {

// The five banners of Brevalo's own brands, shown while the catalogue has no banner ready. Each opens its
// brand's developer page in the store (scheme and host are the store-link settings).
class HouseBanners {
public:
    [[nodiscard]] static QStringList standardBanners();
    [[nodiscard]] static std::vector<QUrl> urlForStandardBanners();
    // The picture "<name>.gif" in the library's "Banners" resources, or "" when there is none.
    [[nodiscard]] static QString bannerFromName(const QString& name);
};

}  // namespace brevalo
