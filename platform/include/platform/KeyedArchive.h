#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

namespace platform {

// Keyed archives: a binary property list with "$archiver", "$version", "$top" (the root under "root")
// and "$objects" ("$null" first), objects referring to each other by UID.
//
// Values: QVariantMap (dictionary with text keys), QVariantList (array), QString, numbers and bool,
// QByteArray (data). URLs decode as their text. Nothing else is created, whatever class names the input
// carries. Decoding checks every reference, refuses cycles and bounds the input size, the number of
// objects, the nesting depth, the total work and the bytes decoded.
class KeyedArchive {
public:
    struct Limits {
        qsizetype maxBytes = 4 << 20;
        int maxObjects = 200'000;
        int maxDepth = 64;
        int maxVisits = 400'000;         // references followed in all; shared sub-objects count each time
        qint64 maxValueBytes = 8 << 20;  // bytes of text and data decoded in all, shared ones each time
    };

    // An empty array when the value holds a type that cannot be archived.
    [[nodiscard]] static QByteArray encode(const QVariant& root);
    [[nodiscard]] static std::optional<QVariant> decode(const QByteArray& data);
    [[nodiscard]] static std::optional<QVariant> decode(const QByteArray& data, const Limits& limits);
};

}  // namespace platform
