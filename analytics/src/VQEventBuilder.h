#pragma once

#include "VQRecords.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class VQUnitOfWork;

// Builds event records and their bodies: a compact JSON object with exactly the keys "event", "app_id",
// "timestamp" (milliseconds since 1970), "data" (the parameters as a JSON text inside a string) and
// "end_timed_event".
class VQEventBuilder {
public:
    // An event of `session`; not saved yet.
    [[nodiscard]] static VQEvent createEvent(const QString& name, const std::optional<QVariantMap>& parameters,
                                             const QString& session);
    [[nodiscard]] static QString createEventBody(const QString& name, const std::optional<QVariantMap>& parameters);
    // The body text, or nothing when it cannot be written.
    [[nodiscard]] static std::optional<QString> jsonStringForEvent(const QString& name,
                                                                   const std::optional<QVariantMap>& parameters);
    // "{}" for no or empty parameters, else their compact JSON text.
    [[nodiscard]] static QString eventDataToString(const std::optional<QVariantMap>& parameters);
    // Takes "end_timed_event" out of the map and returns it as a Boolean (false when absent).
    static bool removeEndTimedEventFromDictionary(QVariantMap& parameters);

    VQEventBuilder() = delete;
};
