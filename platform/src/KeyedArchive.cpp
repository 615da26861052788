/*
 * Converts between QVariant trees and keyed archives, where objects sit in one flat list and name
 * each other by index (UID). Encoding walks the tree with an Encoder, which appends children
 * before the container that names them, then wraps the list and the root's UID in a plist
 * dictionary. Decoding reads that dictionary back under limits, and a Decoder follows UIDs from
 * the root, with object() and composite() calling each other. The Decoder's counters and cycle
 * marks are shared by the whole walk. Any damage found on the way makes the whole decode return
 * nullopt.
 */
#include "platform/KeyedArchive.h"

#include "BinaryPlistReader.h"
#include "PlistNode.h"

#include <QHash>
#include <QUrl>

#include <vector>

namespace platform {

using plist::Uid;

namespace {

// Bounds the nesting of the plist itself. It does not bound the decoded value, whose nesting runs
// through UIDs in the flat list and is held by Limits::maxDepth in the Decoder.
constexpr int kArchiveNesting = 6;  // top dict > $objects > object > key list > UID, with room to spare

std::optional<quint64> asUid(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Uid>())
        return v.value<Uid>().index;
    // XML archives spell a UID as a dictionary {"CF$UID": n}.
    if (v.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap m = v.toMap();
        // A dictionary with further keys is an ordinary object, not a UID, hence the exact size
        // check.
        if (m.size() == 1 && m.contains(QStringLiteral("CF$UID"))) {
            const QVariant n = m.value(QStringLiteral("CF$UID"));
            if (n.metaType().id() == QMetaType::LongLong && n.toLongLong() >= 0)
                return quint64(n.toLongLong());
        }
    }
    return std::nullopt;
}

// Values that stand in the object list as themselves, with no class dictionary around them. Other
// types, such as dates or a bare UID, make object() fail.
bool isScalar(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

class Decoder {
public:
    // Both arguments are kept by reference, so the caller's list and limits must outlive the
    // Decoder.
    Decoder(const QVariantList& objects, const KeyedArchive::Limits& limits) : objects_(objects), limits_(limits)
    {
        onStack_.assign(size_t(objects.size()), false);
    }

    // nullopt: damaged. An invalid variant: nil.
    std::optional<QVariant> object(const QVariant& ref, int depth)
    {
        const auto uid = asUid(ref);
        const QVariant* found = uid ? at(*uid) : nullptr;
        if (!found)
            return std::nullopt;
        // Counted at every reference, not once per object. Thirty arrays that each name the next
        // one twice hold no cycle, yet would unfold to about 2^30 values; this count stops that.
        if (++visits_ > limits_.maxVisits || depth > limits_.maxDepth)
            return std::nullopt;
        const QVariant& obj = *found;
        // Index 0 means nil whatever the list holds there. The result is an engaged optional
        // around an invalid variant, so callers must test both layers.
        if (*uid == 0)
            return QVariant();  // "$null"
        if (isScalar(obj))
            return spend(obj) ? std::optional<QVariant>(obj) : std::nullopt;
        if (obj.metaType().id() != QMetaType::QVariantMap)
            return std::nullopt;
        if (onStack_[*uid])
            return std::nullopt;  // cycle
        // Marks the object just while its own contents are being decoded. Clearing the mark
        // afterwards lets siblings share an object; a reference met while it is set leads back to
        // an enclosing object. There must be no return between the two assignments.
        onStack_[*uid] = true;
        auto result = composite(obj.toMap(), depth);
        onStack_[*uid] = false;
        return result;
    }

private:
    // The object a UID names; null when the UID is out of range.
    const QVariant* at(quint64 uid) const
    {
        // Compared as unsigned 64-bit values before the narrowing cast, so a huge UID cannot wrap
        // into a valid index. onStack_ has the same size, so this check covers its indexing too.
        if (uid >= quint64(objects_.size()))
            return nullptr;
        return &objects_[qsizetype(uid)];
    }

    // Counts the bytes a decoded text or data value holds; false past the limit. Shared values count at
    // every reference, as whoever uses the decoded value will copy them.
    bool spend(const QVariant& v)
    {
        // Numbers and booleans cost nothing; text costs two bytes per UTF-16 unit, so "abc" takes
        // 6.
        qint64 n = 0;
        if (v.metaType().id() == QMetaType::QString)
            n = v.toString().size() * 2;
        else if (v.metaType().id() == QMetaType::QByteArray)
            n = v.toByteArray().size();
        // Subtracting from the limit instead of adding to the total keeps the sum from
        // overflowing. valueBytes_ stays at or below the limit because it grows only after this
        // test.
        if (n > limits_.maxValueBytes - valueBytes_)
            return false;
        valueBytes_ += n;
        return true;
    }

    // Reads the class object straight from the list, without object(), so the lookup costs no
    // visit and no depth. UID 0 is refused, as nil is no class.
    std::optional<QString> className(const QVariantMap& obj) const
    {
        const auto cls = asUid(obj.value(QStringLiteral("$class")));
        const QVariant* found = cls && *cls != 0 ? at(*cls) : nullptr;
        if (!found)
            return std::nullopt;
        const QVariant& c = *found;
        if (c.metaType().id() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariant name = c.toMap().value(QStringLiteral("$classname"));
        if (name.metaType().id() != QMetaType::QString)
            return std::nullopt;
        return name.toString();
    }

    // Decodes a list of UIDs one level deeper. A missing key gives an invalid variant, which fails
    // the list test, so an empty collection must still carry its empty list.
    std::optional<QVariantList> refs(const QVariantMap& obj, const QString& key, int depth)
    {
        const QVariant list = obj.value(key);
        if (list.metaType().id() != QMetaType::QVariantList)
            return std::nullopt;
        QVariantList out;
        for (const QVariant& ref : list.toList()) {
            auto item = object(ref, depth + 1);
            if (!item || !item->isValid())
                return std::nullopt;  // nil members are not allowed in collections
            out.append(*item);
        }
        return out;
    }

    std::optional<QVariant> composite(const QVariantMap& obj, int depth)
    {
        const auto cls = className(obj);
        if (!cls)
            return std::nullopt;
        if (*cls == u"NSDictionary" || *cls == u"NSMutableDictionary") {
            auto keys = refs(obj, QStringLiteral("NS.keys"), depth);
            auto values = refs(obj, QStringLiteral("NS.objects"), depth);
            // Keys and values are parallel lists: keys->at(i) belongs to values->at(i), so unequal
            // lengths leave no sound pairing.
            if (!keys || !values || keys->size() != values->size())
                return std::nullopt;
            QVariantMap map;
            for (qsizetype i = 0; i < keys->size(); ++i) {
                if (keys->at(i).metaType().id() != QMetaType::QString)
                    return std::nullopt;
                // If a key appears twice, the later pair replaces the earlier one.
                map.insert(keys->at(i).toString(), values->at(i));
            }
            return QVariant(map);
        }
        if (*cls == u"NSArray" || *cls == u"NSMutableArray") {
            auto values = refs(obj, QStringLiteral("NS.objects"), depth);
            if (!values)
                return std::nullopt;
            return QVariant(*values);
        }
        if (*cls == u"NSString" || *cls == u"NSMutableString") {
            // The text sits inline here, not behind a UID, so it does not pass through object()
            // and has to be charged with spend() directly.
            const QVariant s = obj.value(QStringLiteral("NS.string"));
            if (s.metaType().id() != QMetaType::QString || !spend(s))
                return std::nullopt;
            return s;
        }
        if (*cls == u"NSData" || *cls == u"NSMutableData") {
            const QVariant d = obj.value(QStringLiteral("NS.data"));
            if (d.metaType().id() != QMetaType::QByteArray || !spend(d))
                return std::nullopt;
            return d;
        }
        if (*cls == u"NSURL") {
            // Both parts go through object(), so either may be a plain string or an NSString
            // object. The base may also be another NSURL, since that decodes to a string as well.
            auto relative = object(obj.value(QStringLiteral("NS.relative")), depth + 1);
            auto base = object(obj.value(QStringLiteral("NS.base")), depth + 1);
            // A nil relative part fails the string test. A nil base is fine, but it must be an
            // explicit reference to index 0; a missing NS.base key counts as damage.
            if (!relative || relative->metaType().id() != QMetaType::QString || !base)
                return std::nullopt;
            if (!base->isValid())
                return relative;
            if (base->metaType().id() != QMetaType::QString)
                return std::nullopt;
            // Standard URL resolution: a base path of /a/b with the relative part c gives /a/c.
            return QVariant(QUrl(base->toString()).resolved(QUrl(relative->toString())).toString());
        }
        return std::nullopt;
    }

    const QVariantList& objects_;
    const KeyedArchive::Limits& limits_;
    std::vector<bool> onStack_;
    int visits_ = 0;
    qint64 valueBytes_ = 0;
};

class Encoder {
public:
    // Appends the value and what it contains, and returns the index of the value itself. For the
    // list ["a"] the objects become 0 "$null", 1 "a", 2 the NSArray class, 3 the array naming 1
    // and 2, and the result is 3.
    std::optional<Uid> add(const QVariant& v, int depth)
    {
        if (depth > 256)
            return std::nullopt;
        switch (v.metaType().id()) {
        case QMetaType::UnknownType:
            return Uid{0};
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Float:
        case QMetaType::Double:
        case QMetaType::QString:
        case QMetaType::QByteArray:
            return append(v);
        case QMetaType::QUrl:
            // A URL is stored as plain text, so it decodes as a string and not as a QUrl.
            return append(v.toUrl().toString());
        case QMetaType::QStringList:
        case QMetaType::QVariantList: {
            QVariantList refs;
            for (const QVariant& item : v.toList()) {
                auto uid = add(item, depth + 1);
                if (!uid)
                    return std::nullopt;
                refs.append(QVariant::fromValue(*uid));
            }
            QVariantMap obj;
            obj.insert(QStringLiteral("NS.objects"), refs);
            obj.insert(QStringLiteral("$class"), QVariant::fromValue(classUid(QStringLiteral("NSArray"))));
            return append(obj);
        }
        case QMetaType::QVariantMap: {
            const QVariantMap map = v.toMap();
            QVariantList keys;
            QVariantList values;
            for (auto it = map.begin(); it != map.end(); ++it) {
                auto value = add(it.value(), depth + 1);
                if (!value)
                    return std::nullopt;
                // Keys are appended as new strings each time, so equal keys in different maps are
                // stored again. Both lists grow in the same pass, which keeps them parallel for
                // the Decoder.
                keys.append(QVariant::fromValue(append(it.key())));
                values.append(QVariant::fromValue(*value));
            }
            QVariantMap obj;
            obj.insert(QStringLiteral("NS.keys"), keys);
            obj.insert(QStringLiteral("NS.objects"), values);
            obj.insert(QStringLiteral("$class"), QVariant::fromValue(classUid(QStringLiteral("NSDictionary"))));
            return append(obj);
        }
        default:
            // One unsupported value, a date for example, fails the whole encode, as nullopt is
            // passed up through every level.
            return std::nullopt;
        }
    }

    // Index 0 is taken from the start, so append() returns 1 or more and UID 0 stays free to mean
    // nil.
    QVariantList objects{QStringLiteral("$null")};

private:
    Uid append(const QVariant& v)
    {
        objects.append(v);
        return Uid{quint64(objects.size() - 1)};
    }

    // Stores each class description once; ten arrays in a tree all name the same NSArray entry.
    Uid classUid(const QString& name)
    {
        auto it = classes_.find(name);
        if (it != classes_.end())
            return it.value();
        QVariantMap cls;
        cls.insert(QStringLiteral("$classname"), name);
        cls.insert(QStringLiteral("$classes"), QVariantList{name, QStringLiteral("NSObject")});
        const Uid uid = append(cls);
        classes_.insert(name, uid);
        return uid;
    }

    QHash<QString, Uid> classes_;
};

}  // namespace

QByteArray KeyedArchive::encode(const QVariant& root)
{
    Encoder encoder;
    const auto rootUid = encoder.add(root, 0);
    // An unsupported type or nesting past the Encoder's bound gives an empty byte array, which
    // decode() refuses in turn.
    if (!rootUid)
        return {};
    QVariantMap top;
    top.insert(QStringLiteral("root"), QVariant::fromValue(*rootUid));
    QVariantMap archive;
    archive.insert(QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver"));
    archive.insert(QStringLiteral("$version"), qint64(100000));
    archive.insert(QStringLiteral("$top"), top);
    archive.insert(QStringLiteral("$objects"), encoder.objects);
    return plist::nodeToBinary(plist::fromVariantNode(archive));
}

std::optional<QVariant> KeyedArchive::decode(const QByteArray& data)
{
    return decode(data, Limits{});
}

std::optional<QVariant> KeyedArchive::decode(const QByteArray& data, const Limits& limits)
{
    if (data.isEmpty() || data.size() > limits.maxBytes)
        return std::nullopt;
    plist::ReadLimits readLimits;
    readLimits.maxDepth = kArchiveNesting;
    // Widened before the multiplication so that a large limit does not overflow a narrower type.
    // This is a coarse bound for the reader; the archive's own list is held to maxObjects itself
    // further down.
    readLimits.maxObjects = qint64(limits.maxObjects) * 8;  // each archived object takes a few plist objects
    readLimits.maxVisits = limits.maxVisits;
    readLimits.maxValueBytes = limits.maxValueBytes;
    const auto archive = plist::readBinary(data, readLimits);
    if (!archive || archive->metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = archive->toMap();
    const QVariant objectsValue = map.value(QStringLiteral("$objects"));
    const QVariant top = map.value(QStringLiteral("$top"));
    if (objectsValue.metaType().id() != QMetaType::QVariantList || top.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantList objects = objectsValue.toList();
    if (objects.isEmpty() || objects.size() > limits.maxObjects)
        return std::nullopt;
    const QVariant rootRef = top.toMap().value(QStringLiteral("root"));
    Decoder decoder(objects, limits);
    auto root = decoder.object(rootRef, 0);
    // A nil root is refused too, so a caller that gets a value always gets a valid variant.
    if (!root || !root->isValid())
        return std::nullopt;
    return root;
}

}  // namespace platform
