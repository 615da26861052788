/*
 * Supplies the built-in banners' names, store links and pictures. Names and links are both built
 * by walking kHouses in order, so the same index in the two lists means the same banner; a change
 * to the table keeps them in step.
 */
#include "HouseBanners.h"

#include "BrevaloResources.h"
#include "StoreLinks.h"

#include <QFile>

namespace brevalo {

namespace {

struct House {
    const char* name;
    const char* developerPath;
};

constexpr House kHouses[] = {
    {"bannerLumetra", "/developer/lumetra/id1610000001"}, {"bannerPallaventa", "/developer/pallaventa/id1610000002"},
    {"bannerSkelvan", "/developer/skelvan/id1610000003"}, {"bannerHarrowin", "/developer/harrowin/id1610000004"},
    {"bannerArdovy", "/developer/ardovy/id1610000005"},
};

}  // namespace

QStringList HouseBanners::standardBanners()
{
    QStringList names;
    for (const House& house : kHouses)
        names.append(QLatin1String(house.name));
    return names;
}

std::vector<QUrl> HouseBanners::urlForStandardBanners()
{
    std::vector<QUrl> links;
    for (const House& house : kHouses) {
        // Assembled from parts because the scheme and host come from StoreLinks, while the table
        // holds only the path.
        QUrl link;
        link.setScheme(StoreLinks::storeScheme());
        link.setHost(StoreLinks::storeHost());
        link.setPath(QLatin1String(house.developerPath));
        links.push_back(link);
    }
    return links;
}

QString HouseBanners::bannerFromName(const QString& name)
{
    // Must run before the lookup: until the resources are registered, QFile::exists finds nothing
    // under ":/brevalo".
    ensureResources();
    const QString path = QStringLiteral(":/brevalo/Banners/%1.gif").arg(name);
    return QFile::exists(path) ? path : QString();
}

}  // namespace brevalo
