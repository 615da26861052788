/*
 * Locates resource files under one root folder and reads the version from the Info.plist there.
 * The shared instance is built on first use or replaced with a given root, under a mutex.
 * Construction loads the property list once, while each path lookup tests the disk again.
 */
#include "platform/Bundle.h"

#include "platform/PlistValue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <mutex>

namespace platform {

namespace {

std::mutex mainMutex;
std::unique_ptr<Bundle> mainBundle;

QString defaultRoot()
{
    QString exeDir;
    if (QCoreApplication::instance())
        exeDir = QCoreApplication::applicationDirPath();
    else
        exeDir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    // An executable in "/usr/bin" gives "/usr/bin/../share/wordmere", cleaned to
    // "/usr/share/wordmere".
    return QDir::cleanPath(exeDir + QStringLiteral("/../share/wordmere"));
}

}  // namespace

Bundle& Bundle::main()
{
    std::lock_guard lock(mainMutex);
    if (!mainBundle)
        mainBundle = std::make_unique<Bundle>(defaultRoot());
    return *mainBundle;
}

// Destroys the earlier instance, so references obtained from main() before this call must not be
// used afterwards.
void Bundle::setMainRoot(const QString& root)
{
    std::lock_guard lock(mainMutex);
    mainBundle = std::make_unique<Bundle>(root);
}

Bundle::Bundle(const QString& root) : root_(QDir::cleanPath(root))
{
    QFile file(root_ + QStringLiteral("/Info.plist"));
    if (file.open(QIODevice::ReadOnly)) {
        // At most 1 MiB is read. If parsing fails, info_ stays empty and shortVersion() returns an
        // empty string.
        const auto value = plist::parse(file.read(1 << 20));
        if (value)
            info_ = value->toMap();
    }
}

QString Bundle::pathForResource(const QString& name, const QString& type) const
{
    if (name.isEmpty() || name.contains(u'/') || type.contains(u'/'))
        return {};
    // "png" and ".png" both look for "name.png"; an empty type looks for the name as it stands.
    QString ext = type;
    if (ext.startsWith(u'.'))
        ext.remove(0, 1);
    const QString path = resourcePath() + u'/' + (ext.isEmpty() ? name : name + u'.' + ext);
    return QFileInfo(path).isFile() ? path : QString();
}

QString Bundle::pathForImage(const QString& name) const
{
    // Order decides between equal names: "a.png" is returned before "a.jpg".
    static const char* const types[] = {"png", "jpg", "jpeg", "gif", "bmp", "tiff", "tif", "icns"};
    for (const char* type : types) {
        const QString path = pathForResource(name, QLatin1String(type));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString Bundle::shortVersion() const
{
    return info_.value(QStringLiteral("CFBundleShortVersionString")).toString();
}

}  // namespace platform
