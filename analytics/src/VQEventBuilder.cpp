/*
 * Turns an event name and its parameters into the JSON text that is stored as an event's body.
 * createEvent and createEventBody both go through jsonStringForEvent, which first takes the
 * timed-event flag out of a copy of the parameters, then has eventDataToString write the rest.
 * Parameters that JSON cannot hold cost the event its data but not the event itself.
 */
#include "VQEventBuilder.h"

#include "TallyvaneLog.h"

#include "VQRuntime.h"
#include "tallyvane/Tallyvane.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

const QString endTimedEventKey = QStringLiteral("end_timed_event");

// True when every value has a JSON form (no objects, pointers or other types JSON cannot hold).
bool isWritable(const QVariant& value)
{
    // Null has a JSON form, so it must pass here; the default case below would reject it.
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        for (const QVariant& inner : value.toMap())
            if (!isWritable(inner))
                return false;
        return true;
    case QMetaType::QVariantList:
        for (const QVariant& inner : value.toList())
            if (!isWritable(inner))
                return false;
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        // JSON has no form for NaN or infinity.
        return qIsFinite(value.toDouble());
    default:
        return !QJsonValue::fromVariant(value).isNull();
    }
}

}  // namespace

VQEvent VQEventBuilder::createEvent(const QString& name, const std::optional<QVariantMap>& parameters,
                                    const QString& session)
{
    // A null name is only logged; the event is still built.
    if (name.isNull())
        TV_WARN(QStringLiteral("Event name must be provided"));
    VQEvent event;
    event.ssid = session;
    event.body = jsonStringForEvent(name, parameters).value_or(QString());
    return event;
}

QString VQEventBuilder::createEventBody(const QString& name, const std::optional<QVariantMap>& parameters)
{
    return jsonStringForEvent(name, parameters).value_or(QString());
}

std::optional<QString> VQEventBuilder::jsonStringForEvent(const QString& name,
                                                          const std::optional<QVariantMap>& parameters)
{
    // Works on a copy, so the caller's map keeps its "end_timed_event" entry.
    std::optional<QVariantMap> data = parameters;
    bool endTimedEvent = false;
    // Must run before the data is written, or the flag would appear inside "data" as well. For
    // {"a":1, "end_timed_event":true} the body gets "data" with the text {"a":1} and a top-level
    // "end_timed_event" of true.
    if (data)
        endTimedEvent = removeEndTimedEventFromDictionary(*data);
    QJsonObject body;
    body.insert(QStringLiteral("event"), name);
    body.insert(QStringLiteral("app_id"), Tallyvane::appId().value_or(QString()));
    body.insert(QStringLiteral("timestamp"), QJsonValue(VQRuntime::nowMilliseconds()));
    body.insert(QStringLiteral("data"), eventDataToString(data));
    body.insert(endTimedEventKey, endTimedEvent);
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QString VQEventBuilder::eventDataToString(const std::optional<QVariantMap>& parameters)
{
    if (!parameters || parameters->isEmpty())
        return QStringLiteral("{}");
    for (auto it = parameters->cbegin(); it != parameters->cend(); ++it) {
        // One unwritable value, even deep inside a list or map, drops the whole set; the warning
        // names the top-level keys only.
        if (!isWritable(it.value())) {
            QStringList keys = parameters->keys();
            TV_WARN(QStringLiteral("Event data format error %1").arg(keys.join(u',')));
            return QStringLiteral("{}");
        }
    }
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(*parameters)).toJson(QJsonDocument::Compact));
}

bool VQEventBuilder::removeEndTimedEventFromDictionary(QVariantMap& parameters)
{
    auto it = parameters.find(endTimedEventKey);
    if (it == parameters.end())
        return false;
    // toBool also accepts other types: a non-zero number is true, the string "false" is false.
    const bool value = it.value().toBool();
    parameters.erase(it);
    return value;
}
