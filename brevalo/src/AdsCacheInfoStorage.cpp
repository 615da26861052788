/*
 * Keeps ad entries in memory and mirrors them to an archive file. Construction fills info_ from
 * that file through cacheInfo, which accepts only well-formed content; each add goes through
 * addInfo, which drops duplicates and then saves the whole map. Nothing is read again later, so
 * info_ is the copy that counts while the object lives.
 */
#include "AdsCacheInfoStorage.h"

#include "CacheFolder.h"

#include <platform/AtomicFile.h>
#include <platform/KeyedArchive.h>

#include <QFile>

namespace brevalo {

namespace {

const QString kBannersKey = QStringLiteral("banners");
const QString kVideoKey = QStringLiteral("video");

// Only the two lists of entry maps are taken from the file; anything else in it is dropped.
QVariantMap sanitized(const QVariantMap& raw)
{
    QVariantMap clean;
    for (const QString& key : {kBannersKey, kVideoKey}) {
        const QVariant list = raw.value(key);
        // A value of the wrong type is left out as if absent, while a bad item costs only itself:
        // a list of map, number, map keeps the two maps.
        if (list.typeId() != QMetaType::QVariantList)
            continue;
        QVariantList entries;
        for (const QVariant& entry : list.toList()) {
            if (entry.typeId() == QMetaType::QVariantMap)
                entries.append(entry);
        }
        clean.insert(key, entries);
    }
    return clean;
}

}  // namespace

AdsCacheInfoStorage::AdsCacheInfoStorage() : AdsCacheInfoStorage(storageURL()) {}

AdsCacheInfoStorage::AdsCacheInfoStorage(const QString& filePath) : path_(filePath)
{
    info_ = cacheInfo(path_).value_or(QVariantMap());
}

QString AdsCacheInfoStorage::storageURL()
{
    static const QString path = CacheFolder::path() + u'/' + QLatin1String(CacheFolder::kSavedAdsName);
    return path;
}

std::optional<QVariantMap> AdsCacheInfoStorage::cacheInfo(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const platform::KeyedArchive::Limits limits;
    // Tested before readAll, so an oversized file is never loaded into memory.
    if (file.size() > limits.maxBytes)
        return std::nullopt;
    const std::optional<QVariant> root = platform::KeyedArchive::decode(file.readAll(), limits);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return sanitized(root->toMap());
}

void AdsCacheInfoStorage::addBannerInfo(const std::optional<QVariantMap>& entry)
{
    addInfo(entry, kBannersKey);
}

void AdsCacheInfoStorage::addVideoInfo(const std::optional<QVariantMap>& entry)
{
    addInfo(entry, kVideoKey);
}

void AdsCacheInfoStorage::addInfo(const std::optional<QVariantMap>& entry, const QString& key)
{
    if (!entry || key.isEmpty())
        return;
    QVariantList list = info_.value(key).toList();
    // Compares whole maps: an entry that differs in one field counts as new and is kept beside the
    // old one. A duplicate causes no write.
    if (list.contains(QVariant(*entry)))
        return;
    list.append(*entry);
    info_.insert(key, list);
    // The result is not needed here: after a failed write the entry stays in info_, and the next
    // new entry writes it again with the rest.
    save();
}

bool AdsCacheInfoStorage::save() const
{
    const QByteArray bytes = platform::KeyedArchive::encode(info_);
    if (bytes.isEmpty())
        return false;
    return platform::writeFileAtomically(path_, bytes);
}

}  // namespace brevalo
