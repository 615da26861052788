#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace wm {

// The link to the maker's page of applications in the store. Its address is a setting: the bundle's
// Info.plist key "WordmereMoreAppsURL", which the settings may override under the same key. The
// store's own scheme has no handler here and is opened as https; nothing else but https is opened.
class MoreAppsLink {
public:
    using Opener = std::function<void(const QUrl&)>;

    static constexpr const char* kAddressKey = "WordmereMoreAppsURL";
    static constexpr const char* kStoreScheme = "macappstores";

    MoreAppsLink() = delete;

    [[nodiscard]] static QString address();
    // The https link to open for `address`, or an invalid QUrl: an https address with a host and no
    // user info as it is, one in the store's scheme rewritten to https, nothing else.
    [[nodiscard]] static QUrl openableLink(const QString& address);

    // Hands the link of the current address to the opener, when there is one to open; the opener's
    // answer is not looked at. Returns whether a link was handed over.
    static bool open();

    // What opens links (QDesktopServices::openUrl unless replaced); an empty one restores that.
    static void setOpener(Opener opener);
};

}  // namespace wm
