#pragma once
// Internal: libplist nodes for the keyed-archive code, which needs UIDs.

#include "platform/PlistValue.h"

#include <plist/plist.h>

#include <QMetaType>

namespace platform::plist {

struct Uid {
    quint64 index = 0;
    bool operator==(const Uid&) const = default;
};

std::optional<QVariant> toVariant(plist_t node, int depth, int maxDepth);
plist_t fromVariantNode(const QVariant& value);  // also writes Uid
QByteArray nodeToBinary(plist_t root);           // frees root

}  // namespace platform::plist

Q_DECLARE_METATYPE(platform::plist::Uid)
