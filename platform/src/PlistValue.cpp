/*
 * Converts between QVariant trees and property lists, in binary and XML form. Writing goes through
 * fromVariant, which builds a libplist tree, and nodeToBinary, which serialises and frees it.
 * Reading sends binary data to readBinary, while XML is first checked for NUL characters and
 * nesting, then parsed by libplist and copied out by toVariant. In both directions a value that
 * cannot be converted fails the whole tree, not just its own branch.
 */
#include "platform/PlistValue.h"
#include "BinaryPlistReader.h"
#include "PlistNode.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <cstdlib>
#include <cstring>

namespace platform::plist {

namespace {

// Seconds between the Unix epoch and the property-list epoch (2001-01-01 UTC).
constexpr qint64 kPlistEpoch = 978307200;

// The caller owns the returned node. A null result means that some value was unsupported or too
// deep, and whatever had been built by then is already freed.
plist_t fromVariant(const QVariant& value, int depth)
{
    if (depth > 256)
        return nullptr;
    // Tested ahead of the switch because a custom type gets its id at run time and cannot be a
    // case label.
    if (value.metaType() == QMetaType::fromType<Uid>())
        return plist_new_uid(value.value<Uid>().index);
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        // A negative number wraps to its unsigned 64-bit pattern; the cast to qint64 in toVariant
        // turns that pattern back into the same number.
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return plist_new_uint(value.toULongLong());
    case QMetaType::Float:
        return plist_new_real(double(value.toFloat()));
    case QMetaType::Double:
        return plist_new_real(value.toDouble());
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        return plist_new_string(utf8.constData());
    }
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), uint64_t(data.size()));
    }
    case QMetaType::QDateTime: {
        const qint64 ms = value.toDateTime().toMSecsSinceEpoch() - kPlistEpoch * 1000;
        // Rounds down, not toward zero, so the remainder is never negative. For ms = -1 this gives
        // secs = -1 and a remainder of 999 ms, passed on as 999000 microseconds; for ms = -1000 it
        // gives -1 and 0.
        const qint64 secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        return plist_new_date(int32_t(secs), int32_t((ms - secs * 1000) * 1000));
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        plist_t array = plist_new_array();
        for (const QVariant& item : value.toList()) {
            plist_t node = fromVariant(item, depth + 1);
            if (!node) {
                plist_free(array);
                return nullptr;
            }
            // The array takes ownership of the node, so freeing the array on a later failure frees
            // the items added so far.
            plist_array_append_item(array, node);
        }
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        plist_t dict = plist_new_dict();
        // A hash becomes a sorted map here, so its entries are written in key order.
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            plist_t node = fromVariant(it.value(), depth + 1);
            if (!node) {
                plist_free(dict);
                return nullptr;
            }
            plist_dict_set_item(dict, it.key().toUtf8().constData(), node);
        }
        return dict;
    }
    default:
        return nullptr;
    }
}

// True when no element of the XML text lies deeper than `maxDepth` elements. The library parses and frees
// a document recursively, so a deep one would overflow the stack before any bound of ours could apply.
// Comments, CDATA sections, declarations and processing instructions hold no elements; a quote inside a
// tag does not end it. Closing tags that close nothing make the text unreadable as well.
bool xmlNestedWithin(const QByteArray& bytes, int maxDepth)
{
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    const auto skipPast = [&](const char* from, QByteArrayView marker) {
        const qsizetype at = QByteArrayView(from, end - from).indexOf(marker);
        // A construct that is never closed swallows the rest of the text and so ends the scan.
        return at < 0 ? end : from + at + marker.size();
    };
    int depth = 0;
    while (p < end) {
        p = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)));
        if (!p)
            break;
        const QByteArrayView rest(p, end - p);
        if (rest.startsWith("<!--")) {
            p = skipPast(p + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            p = skipPast(p + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            p = skipPast(p + 2, "?>");
        } else if (rest.startsWith("<!")) {
            p = skipPast(p + 2, ">");
        } else {
            const bool closing = rest.startsWith("</");
            // To the end of the tag, past quoted attribute values.
            const char* q = p + 1;
            // Holds the open quote character, or 0 outside quotes. In a="x>y" the > is skipped,
            // and an apostrophe inside double quotes does not close them.
            char quote = 0;
            for (; q < end; ++q) {
                if (quote) {
                    if (*q == quote)
                        quote = 0;
                } else if (*q == '"' || *q == '\'') {
                    quote = *q;
                } else if (*q == '>') {
                    break;
                }
            }
            if (closing) {
                if (--depth < 0)
                    return false;
            } else if (q == end || q[-1] != '/') {
                if (++depth > maxDepth)
                    return false;
            }
            p = q < end ? q + 1 : end;
        }
    }
    return true;
}

}  // namespace

// Copies the tree into Qt values and leaves the node with the caller, who still has to free it. A
// null node, an unknown type or an item past maxDepth yields nullopt for the whole tree.
std::optional<QVariant> toVariant(plist_t node, int depth, int maxDepth)
{
    if (!node || depth > maxDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return QVariant(b != 0);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return QVariant(qint64(v));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return QVariant(d);
    }
    case PLIST_STRING: {
        char* s = nullptr;
        plist_get_string_val(node, &s);
        QString text = s ? QString::fromUtf8(s) : QString();
        // libplist hands out a fresh copy of the text, released with free() once QString has its
        // own.
        std::free(s);
        return QVariant(text);
    }
    case PLIST_KEY: {
        char* s = nullptr;
        plist_get_key_val(node, &s);
        QString text = s ? QString::fromUtf8(s) : QString();
        std::free(s);
        return QVariant(text);
    }
    case PLIST_DATA: {
        char* d = nullptr;
        uint64_t len = 0;
        plist_get_data_val(node, &d, &len);
        QByteArray data(d, qsizetype(len));
        std::free(d);
        return QVariant(data);
    }
    case PLIST_DATE: {
        int32_t sec = 0;
        int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Plist seconds count from 2001, so sec = 0 gives the start of that year in UTC.
        // Microseconds are cut to whole milliseconds.
        return QVariant(QDateTime::fromMSecsSinceEpoch((kPlistEpoch + sec) * 1000 + usec / 1000, QTimeZone::utc()));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        list.reserve(qsizetype(n));
        for (uint32_t i = 0; i < n; ++i) {
            // The item is borrowed from the array and must not be freed here.
            auto item = toVariant(plist_array_get_item(node, i), depth + 1, maxDepth);
            if (!item)
                return std::nullopt;
            list.append(*item);
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            // A null key marks the end of the dictionary. The key is a copy to free, while the
            // value still belongs to the dictionary.
            if (!key)
                break;
            const QString k = QString::fromUtf8(key);
            std::free(key);
            auto item = toVariant(value, depth + 1, maxDepth);
            if (!item) {
                // The iterator is a separate allocation, so the early return has to release it as
                // well.
                std::free(iter);
                return std::nullopt;
            }
            map.insert(k, *item);
        }
        std::free(iter);
        return QVariant(map);
    }
    case PLIST_UID: {
        uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        return QVariant::fromValue(Uid{uid});
    }
    default:
        return std::nullopt;
    }
}

plist_t fromVariantNode(const QVariant& value)
{
    return fromVariant(value, 0);
}

QByteArray toBinary(const QVariant& value)
{
    plist_t root = fromVariant(value, 0);
    return nodeToBinary(root);
}

// Takes ownership of root, so callers must not use it afterwards. A null root, as left by a failed
// conversion, gives an empty array.
QByteArray nodeToBinary(plist_t root)
{
    if (!root)
        return {};
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(root, &bin, &len);
    plist_free(root);
    QByteArray out(bin, qsizetype(len));
    std::free(bin);
    return out;
}

std::optional<QVariant> parseBinary(const QByteArray& bytes, qsizetype maxBytes, int maxDepth)
{
    if (bytes.isEmpty() || bytes.size() > maxBytes)
        return std::nullopt;
    // Limits other than the depth keep the defaults of ReadLimits.
    ReadLimits limits;
    limits.maxDepth = maxDepth;
    return readBinary(bytes, limits);
}

// Tells the formats apart by their first bytes. The XML checks must come before plist_from_xml,
// because they guard against input that the library itself does not survive.
std::optional<QVariant> parse(const QByteArray& bytes, qsizetype maxBytes, int maxDepth)
{
    if (bytes.isEmpty() || bytes.size() > maxBytes)
        return std::nullopt;
    if (bytes.startsWith("bplist00"))
        return parseBinary(bytes, maxBytes, maxDepth);
    // Leading white space is accepted as long as the opening marker still falls within the first
    // 64 bytes.
    const QByteArray head = bytes.left(64).trimmed();
    if (!head.startsWith("<?xml") && !head.startsWith("<plist"))
        return std::nullopt;
    // libplist aborts the process on a text holding a NUL character (raw or as a character reference).
    // No well-formed XML document holds one, so such a file is simply unreadable.
    static const QRegularExpression nulReference(QStringLiteral("&#(?:[xX]0+|0+);"));
    // Latin-1 maps every byte to one character, so the search works on bytes in any encoding. The
    // pattern matches &#0; and &#x00; but not &#10;, and it also applies inside comments and
    // CDATA.
    if (bytes.contains('\0') || nulReference.match(QString::fromLatin1(bytes)).hasMatch())
        return std::nullopt;
    // The plist element and a value's own element lie around the values' nesting.
    if (!xmlNestedWithin(bytes, maxDepth + 2))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    auto result = toVariant(root, 0, maxDepth);
    // Can be freed at once, as toVariant has copied everything out of the tree.
    plist_free(root);
    return result;
}

}  // namespace platform::plist
