#pragma once
// Internal: a reader for binary property lists ("bplist00") that trusts nothing in its input. Every
// offset, size and reference is checked, nesting and total work are bounded, and cycles are refused.

#include <QByteArray>
#include <QVariant>

#include <optional>

namespace platform::plist {

struct ReadLimits {
    int maxDepth = 128;
    qint64 maxObjects = 1'000'000;
    qint64 maxVisits = 2'000'000;  // objects converted in all, shared ones counted each time
    // Bytes of text and data made in all, shared ones counted each time: a small file that refers to one
    // large object many times must not grow into a huge value.
    qint64 maxValueBytes = 16 << 20;
};

// Dictionaries become QVariantMap (text keys only), arrays and sets QVariantList, UIDs plist::Uid.
std::optional<QVariant> readBinary(const QByteArray& bytes, const ReadLimits& limits = {});

}  // namespace platform::plist
