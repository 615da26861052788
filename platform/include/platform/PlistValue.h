#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

namespace platform::plist {

// Property lists as variants: bool, integers (qint64), reals (double), QString, QByteArray (data),
// QDateTime (date), QVariantList (array) and QVariantMap (dictionary). Other variant types are not
// written.

// A binary property list; empty when the value cannot be written.
[[nodiscard]] QByteArray toBinary(const QVariant& value);
// Parses a binary or XML property list of at most `maxBytes`; nothing when unreadable. Nesting deeper than
// `maxDepth` is refused.
[[nodiscard]] std::optional<QVariant> parse(const QByteArray& bytes, qsizetype maxBytes = 16 << 20, int maxDepth = 128);

}  // namespace platform::plist
