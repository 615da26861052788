#pragma once

#include <QFont>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace wm {

// Where the program's fonts come from. Resource fonts are read from their "otf" files in the bundle (each
// file once per process), so titles measure the same on every machine. Installed fonts are looked up among
// the families the system had before any resource font was added, then in a small stand-in table for
// installed fonts of the original platform that we ship ourselves. Main thread only.
class FontBook {
public:
    static FontBook& shared();

    // The resource font `name` (file "<name>.otf" in the bundle) at `pixelSize`, or none when the file is
    // missing or is not a font. A name given with its extension is not found.
    [[nodiscard]] std::optional<QFont> resourceFont(const QString& name, qreal pixelSize);
    // The installed font `name` at `pixelSize`, or none.
    [[nodiscard]] std::optional<QFont> installedFont(const QString& name, qreal pixelSize);
    // True when the installed-font look-up knows `family` (system families and stand-ins).
    [[nodiscard]] bool isInstalledFamily(const QString& family) const;
    // The system font at `pixelSize`.
    [[nodiscard]] static QFont systemFont(qreal pixelSize);

private:
    FontBook();

    struct Face {
        QString family;
        QString styleName;
        int weight = QFont::Normal;
        bool italic = false;
    };
    [[nodiscard]] std::optional<Face> loadFile(const QString& path);
    [[nodiscard]] static QFont makeFont(const Face& face, qreal pixelSize);

    QSet<QString> systemFamilies_;  // lower-cased
    QHash<QString, Face> loaded_;   // by file path
};

}  // namespace wm
