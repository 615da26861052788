#include "testscreen/Pictures.h"

#include <platform/Bundle.h>

#include <QHash>

namespace wm {

QPixmap pictureNamed(const QString& name)
{
    if (name.isEmpty())
        return {};
    // Keyed by path, so a test that points the main bundle elsewhere gets its own pictures.
    static QHash<QString, QPixmap> cache;
    const QString path = platform::Bundle::main().pathForImage(name);
    if (path.isEmpty())
        return {};
    auto found = cache.constFind(path);
    if (found == cache.constEnd())
        found = cache.insert(path, QPixmap(path));
    return *found;
}

}  // namespace wm
