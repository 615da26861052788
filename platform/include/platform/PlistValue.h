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
// Parses a binary property list of at most `maxBytes`; nothing when unreadable. Every offset and
// reference is checked; nesting deeper than `maxDepth` and cycles are refused. For files anyone may have
// written.
[[nodiscard]] std::optional<QVariant> parseBinary(const QByteArray& bytes, qsizetype maxBytes = 16 << 20,
                                                  int maxDepth = 128);
// Binary, or XML (the files we ship, and settings files written by hand or by `plistutil`); XML nested
// deeper than `maxDepth` values is refused before it is parsed.
[[nodiscard]] std::optional<QVariant> parse(const QByteArray& bytes, qsizetype maxBytes = 16 << 20, int maxDepth = 128);

}  // namespace platform::plist
