#pragma once

#include <QString>
#include <QVariantMap>

namespace platform {

// The program's bundle: a folder holding Info.plist and a Resources folder. The main bundle sits at
// ../share/wordmere beside the executable's folder, in the build tree and under the install prefix.
class Bundle {
public:
    static Bundle& main();
    // Points the main bundle at another folder (tests, tools).
    static void setMainRoot(const QString& root);

    explicit Bundle(const QString& root);

    [[nodiscard]] QString rootPath() const { return root_; }
    [[nodiscard]] QString resourcePath() const { return root_ + QStringLiteral("/Resources"); }

    // The resource "<name>.<type>" (a leading dot of the type is ignored; an empty type means the file
    // named `name`), or "" when there is none.
    [[nodiscard]] QString pathForResource(const QString& name, const QString& type) const;
    // The first picture of that name among the picture types, or "".
    [[nodiscard]] QString pathForImage(const QString& name) const;

    [[nodiscard]] QVariantMap infoDictionary() const { return info_; }
    [[nodiscard]] QVariant infoValue(const QString& key) const { return info_.value(key); }
    // "CFBundleShortVersionString", or "" when missing.
    [[nodiscard]] QString shortVersion() const;

private:
    QString root_;
    QVariantMap info_;
};

}  // namespace platform
