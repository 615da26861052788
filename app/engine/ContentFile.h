#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace wm {

// The question content files: text resources of type "txt" in the bundle, one per mode and one for the
// placement test.
namespace ContentFile {

// True when `bytes` is well-formed UTF-8: no stray continuation byte, no truncated sequence, no overlong
// form, no surrogate and nothing above U+10FFFF.
[[nodiscard]] bool isValidUtf8(const QByteArray& bytes);

// The text of well-formed UTF-8 bytes (a leading byte-order mark is dropped), or nothing.
[[nodiscard]] std::optional<QString> decode(const QByteArray& bytes);

// `text` cut at every occurrence of `separator`, empty parts kept: a trailing separator gives a last empty
// part and an empty text one empty part.
[[nodiscard]] QStringList split(const QString& text, const QString& separator);

// Why a content file gave nothing.
enum class Fault {
    missingOrNotUtf8,  // no such resource, unreadable, or not UTF-8
    tooLarge,          // larger than `maxBytes`
};

// Far above the course's largest file: a larger one is not a content file of ours.
inline constexpr qint64 maxBytes = 8 << 20;

// The bundle resource `name`.txt read whole and cut at `separator`; nothing when the resource is missing,
// unreadable, larger than 8 MiB or not UTF-8, and then `fault`, when given, says which.
[[nodiscard]] std::optional<QStringList> read(const QString& name, const QString& separator, Fault* fault = nullptr);

}  // namespace ContentFile

}  // namespace wm
