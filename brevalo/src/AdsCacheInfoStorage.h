#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace brevalo {

// Every banner and video entry whose media were downloaded completely, kept in the file "savedAds" in
// the cache folder. The catalogue client answers from it while the machine is offline. Entries are
// never changed or removed; an entry equal to one already kept is not added again.
// Used on the main thread only.
class AdsCacheInfoStorage {
public:
    // Loads the file; a missing or damaged file gives an empty cache.
    AdsCacheInfoStorage();
    explicit AdsCacheInfoStorage(const QString& filePath);

    void addBannerInfo(const std::optional<QVariantMap>& entry);
    void addVideoInfo(const std::optional<QVariantMap>& entry);
    void addInfo(const std::optional<QVariantMap>& entry, const QString& key);
    // Writes the whole map atomically; false when the file could not be written (the old one stays).
    bool save() const;

    [[nodiscard]] QVariantMap infoDictionary() const { return info_; }
    [[nodiscard]] QString filePath() const { return path_; }

    // The file's map ("banners" and "video" lists of entry maps), or none when it is missing or unreadable.
    [[nodiscard]] static std::optional<QVariantMap> cacheInfo(const QString& filePath);
    [[nodiscard]] static QString storageURL();

private:
    QString path_;
    QVariantMap info_;
};

}  // namespace brevalo
