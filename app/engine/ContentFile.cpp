/*
 * Loads a text resource from the bundle and cuts it into parts, giving nothing unless the whole
 * file is acceptable. read() finds the path, checks the size, reads the bytes and passes them
 * through decode() and split(). decode() validates strictly before converting, because
 * QString::fromUtf8() replaces malformed bytes silently instead of failing.
 */
#include "engine/ContentFile.h"

#include <platform/Bundle.h>

#include <QFile>

namespace wm {

namespace ContentFile {

bool isValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            continue;
        // The lead byte fixes how many bytes follow, its own share of the bits and the least code
        // point that needs this length. E2 82 AC has two more bytes and starts at 0x02, then grows
        // to 0x82 and 0x20AC.
        int more = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if ((lead & 0xE0) == 0xC0) {
            more = 1;
            cp = lead & 0x1F;
            min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            cp = lead & 0x0F;
            min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            cp = lead & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        // Checked before the loop, which would otherwise read past the end of a sequence that is
        // cut short.
        if (end - p < more)
            return false;
        for (int i = 0; i < more; ++i) {
            const unsigned char c = *p++;
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // The minimum catches overlong forms: C0 80 decodes to 0, which is below 0x80.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
    }
    return true;
}

std::optional<QString> decode(const QByteArray& bytes)
{
    if (!isValidUtf8(bytes))
        return std::nullopt;
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return QString::fromUtf8(view);
}

QStringList split(const QString& text, const QString& separator)
{
    // QString::split() would cut between the characters for an empty separator, so the text is
    // returned as one part.
    if (separator.isEmpty())
        return {text};
    return text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

std::optional<QStringList> read(const QString& name, const QString& separator, Fault* fault)
{
    // `fault` is written only on failure; after a success it still holds what the caller put
    // there.
    const auto failed = [fault](Fault why) {
        if (fault)
            *fault = why;
        return std::nullopt;
    };
    const QString path = platform::Bundle::main().pathForResource(name, QStringLiteral("txt"));
    if (path.isEmpty())
        return failed(Fault::missingOrNotUtf8);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(Fault::missingOrNotUtf8);
    if (file.size() > maxBytes)
        return failed(Fault::tooLarge);
    // The size is asked again of what is read: a file may grow after it was opened.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(Fault::missingOrNotUtf8);
    // One byte more than the limit was asked for, so a file that has grown shows up as maxBytes +
    // 1 bytes instead of passing, cut short, for one that just fits.
    if (bytes.size() > maxBytes)
        return failed(Fault::tooLarge);
    const auto text = decode(bytes);
    if (!text)
        return failed(Fault::missingOrNotUtf8);
    return split(*text, separator);
}

}  // namespace ContentFile

}  // namespace wm
