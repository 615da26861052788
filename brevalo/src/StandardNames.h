#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace brevalo {

using TextTable = QHash<QString, QString>;

// The language choice and the reader of the library's "Localizable.strings" tables.
class StandardNames {
public:
    // The language of the library's texts for the user's preferred languages.
    [[nodiscard]] static QString curentLocaleIdentifier();
    // The same for a given list of preferred languages, most preferred first: the first whose code (the
    // text before its first "-") the library has decides; "pt" reads "pt-PT", "zh" "zh-Hans"; else "en".
    [[nodiscard]] static QString curentLocaleIdentifier(const QStringList& preferredLanguages);

    // The table in the file at `fileUrl` (a file: or qrc: location); empty when missing or unreadable.
    [[nodiscard]] static TextTable getInfoFromURL(const QUrl& fileUrl);
    // The table in `bytes`: UTF-16 text (big-endian unless a byte-order mark says otherwise) made of
    // lines "key" = "text"; which are taken as they are, without interpreting escapes.
    [[nodiscard]] static TextTable parseTable(const QByteArray& bytes);

    // Where the table of a language lies among the library's own resources.
    [[nodiscard]] static QUrl tableUrl(const QString& language);
};

}  // namespace brevalo
