/*
 * Picks a language from the user's preferences and reads string tables into a hash. tableUrl turns
 * a language identifier into a qrc address; getInfoFromURL opens such an address and hands the
 * bytes to parseTable, which decodes them and splits them into lines. Failure gives an empty
 * table, not an error.
 */
#include "StandardNames.h"

#include "BrevaloResources.h"

#include <brevalo/BrevaloHelpers.h>

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

namespace brevalo {

QString StandardNames::curentLocaleIdentifier()
{
    return curentLocaleIdentifier(QLocale::system().uiLanguages());
}

QString StandardNames::curentLocaleIdentifier(const QStringList& preferredLanguages)
{
    const QStringList allowed = ZAVAllowLocale();
    for (const QString& language : preferredLanguages) {
        // The bare code is looked up, so the two mappings below apply only if the allowed list
        // holds "pt" and "zh" without a region.
        const QString code = language.section(QLatin1Char('-'), 0, 0);
        if (!allowed.contains(code))
            continue;
        if (code == QLatin1String("pt"))
            return QStringLiteral("pt-PT");
        if (code == QLatin1String("zh"))
            return QStringLiteral("zh-Hans");
        return code;
    }
    return QStringLiteral("en");
}

QUrl StandardNames::tableUrl(const QString& language)
{
    return QUrl(QStringLiteral("qrc:/brevalo/%1.lproj/Localizable.strings").arg(language));
}

TextTable StandardNames::getInfoFromURL(const QUrl& fileUrl)
{
    ensureResources();
    // QFile knows resources by a leading colon, so "qrc:/brevalo/x" becomes ":/brevalo/x". For
    // schemes other than file, toLocalFile() gives an empty path.
    const QString path =
        fileUrl.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + fileUrl.path() : fileUrl.toLocalFile();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return parseTable(file.readAll());
}

static QString decodeUtf16(QByteArray bytes, bool* ok)
{
    *ok = false;
    auto encoding = QStringConverter::Utf16BE;
    if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        bytes.remove(0, 2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        bytes.remove(0, 2);
    }
    // Tested after the mark is gone: an odd count means a code unit is cut in half, and the whole
    // text is refused.
    if (bytes.size() % 2 != 0)
        return {};
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || !text.isValidUtf16())
        return {};
    *ok = true;
    return text;
}

TextTable StandardNames::parseTable(const QByteArray& bytes)
{
    bool ok = false;
    const QString text = decodeUtf16(bytes, &ok);
    if (!ok)
        return {};
    TextTable table;
    const QString separator = QStringLiteral("= \"");
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(separator);
        // Lines holding the separator not exactly once, such as blank ones, are skipped.
        if (parts.size() != 2)
            continue;
        const QString& head = parts[0];
        const qsizetype lastQuote = head.lastIndexOf(QLatin1Char('"'));
        if (lastQuote < 1)
            continue;
        const QString& tail = parts[1];
        if (tail.size() < 2)
            continue;
        // For "ok" = "Fine"; the closing quote of the key is at index 3, so mid(1, 2) gives ok,
        // and cutting the last two characters leaves Fine. A repeated key keeps its last text.
        table.insert(head.mid(1, lastQuote - 1), tail.left(tail.size() - 2));
    }
    return table;
}

}  // namespace brevalo
