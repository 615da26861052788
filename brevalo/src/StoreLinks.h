#pragma once

#include <QString>
#include <QUrl>

namespace brevalo {

// Store pages and the links the library opens. The store's own scheme has no handler here, so its
// scheme and host are settings (user defaults "BrevaloStoreScheme" and "BrevaloStoreHost"), and a link
// in that scheme is opened as https on the same host and path.
class StoreLinks {
public:
    [[nodiscard]] static QString storeScheme();
    [[nodiscard]] static QString storeHost();

    // "<scheme>://<host>/app/id<id>" with the id lower-cased and every "id" in it removed first; an
    // invalid QUrl when that makes no valid link.
    [[nodiscard]] static QUrl appPage(const QString& appId);

    // What may be opened for `link`: an https link as it is, a link in the store scheme rewritten to
    // https; anything else (file:, http:, javascript:, no host, ...) gives an invalid QUrl.
    [[nodiscard]] static QUrl openableLink(const QUrl& link);

    // Opens `link` through Services::current().openUrl when it is openable. False when it is not.
    static bool open(const QUrl& link);

    static constexpr const char* kSchemeKey = "BrevaloStoreScheme";
    static constexpr const char* kHostKey = "BrevaloStoreHost";
};

}  // namespace brevalo
