/*
 * Turns font names into QFont objects from two sources. For a resource font, the bundle path is
 * looked up, the file's bytes are registered with Qt, and the resulting face is cached by path and
 * turned into a QFont of the wanted size. An installed font is matched by lower-cased name against
 * the families recorded in the constructor; a name missing there may be redirected through a small
 * table to a resource font. All loading goes through the one shared object, so its family list
 * exists before it registers a font.
 */
#include "controls/FontBook.h"

#include <platform/Bundle.h>

#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QtMath>

namespace wm {

namespace {

// Installed fonts of the original platform that we ship as resource fonts of our own.
struct StandIn {
    const char* installedName;
    const char* resourceName;
};
constexpr StandIn kStandIns[] = {
    {"Chalkboard", "ComicNeue-Regular"},
};

const StandIn* standInFor(const QString& name)
{
    for (const StandIn& s : kStandIns) {
        if (name.compare(QLatin1String(s.installedName), Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

int pixels(qreal size)
{
    // Qt does not accept a pixel size of 0 or less, so tiny sizes are raised to 1: 0.3 rounds to 0
    // and becomes 1, while 12.6 becomes 13.
    return qMax(1, qRound(size));
}

}  // namespace

FontBook& FontBook::shared()
{
    static FontBook book;
    return book;
}

FontBook::FontBook()
{
    // Taken before this object adds any font, so resource families never count as installed.
    for (const QString& family : QFontDatabase::families())
        systemFamilies_.insert(family.toLower());
}

std::optional<FontBook::Face> FontBook::loadFile(const QString& path)
{
    if (auto it = loaded_.constFind(path); it != loaded_.constEnd())
        return *it;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    // Parsed only to read the style name, weight and slant, which the registration below does not
    // return. The 16 is this object's own pixel size and never reaches the face.
    const QRawFont raw(data, 16);
    if (!raw.isValid())
        return std::nullopt;
    const int id = QFontDatabase::addApplicationFontFromData(data);
    if (id < 0)
        return std::nullopt;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return std::nullopt;
    // Oblique counts as italic here, since anything but the normal style sets the flag.
    Face face{families.first(), raw.styleName(), raw.weight(), raw.style() != QFont::StyleNormal};
    // Only a success is remembered; a path that failed is read again at the next call.
    loaded_.insert(path, face);
    return face;
}

QFont FontBook::makeFont(const Face& face, qreal pixelSize)
{
    QFont font(face.family);
    font.setStyleName(face.styleName);
    font.setWeight(QFont::Weight(face.weight));
    font.setItalic(face.italic);
    font.setPixelSize(pixels(pixelSize));
    return font;
}

std::optional<QFont> FontBook::resourceFont(const QString& name, qreal pixelSize)
{
    const QString path = platform::Bundle::main().pathForResource(name, QStringLiteral("otf"));
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<Face> face = loadFile(path);
    if (!face)
        return std::nullopt;
    return makeFont(*face, pixelSize);
}

std::optional<QFont> FontBook::installedFont(const QString& name, qreal pixelSize)
{
    if (systemFamilies_.contains(name.toLower())) {
        QFont font(name);
        font.setPixelSize(pixels(pixelSize));
        return font;
    }
    if (const StandIn* standIn = standInFor(name))
        return resourceFont(QLatin1String(standIn->resourceName), pixelSize);
    return std::nullopt;
}

bool FontBook::isInstalledFamily(const QString& family) const
{
    return systemFamilies_.contains(family.toLower()) || standInFor(family) != nullptr;
}

QFont FontBook::systemFont(qreal pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixels(pixelSize));
    return font;
}

}  // namespace wm
