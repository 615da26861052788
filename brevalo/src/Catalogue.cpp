/*
 * Builds the catalogue request and turns JSON replies into Qt variants with typed reads.
 * parseReply converts the whole object once; firstLookupResult builds on it, and displayName works
 * on that result. The readers check the stored type and give an empty value or none on a mismatch,
 * so callers need no type checks of their own. Everything here is static and keeps no state
 * between calls.
 */
#include "Catalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace brevalo {

namespace {

// Declared ahead because this function and fromJsonObject call each other for nested values.
QVariant fromJson(const QJsonValue& value);

QVariantMap fromJsonObject(const QJsonObject& object)
{
    QVariantMap map;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it->isNull() || it->isUndefined())
            continue;
        map.insert(it.key(), fromJson(*it));
    }
    return map;
}

QVariant fromJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Object:
        return fromJsonObject(value.toObject());
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& item : value.toArray()) {
            if (!item.isNull() && !item.isUndefined())
                list.append(fromJson(item));
        }
        return list;
    }
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers below 9e15 lie under 2^53, where a double holds each integer exactly, so
        // the cast loses nothing: 3.0 becomes the integer 3, while 2.5 stays a double. numberValue
        // accepts both kinds.
        if (std::trunc(number) == number && std::abs(number) < 9e15)
            return qint64(number);
        return number;
    }
    case QJsonValue::String:
        return value.toString();
    default:
        return {};
    }
}

}  // namespace

QString Catalogue::jsonEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"')
            out += QStringLiteral("\\\"");
        else if (u == u'\\')
            out += QStringLiteral("\\\\");
        else if (u < 0x20 || u > 0x7e)
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QByteArray Catalogue::requestBody(const QString& deviceId, const QString& appId, const QString& version)
{
    // Each value fills the placeholder of its own literal before the pieces are joined, so a value
    // that contains "%1" is not replaced by a later arg call.
    const QString body =
        QStringLiteral("{\"os\" : \"mac\",") + QStringLiteral("\"device_id\" : \"%1\",").arg(jsonEscaped(deviceId)) +
        QStringLiteral("\"type\" : 2,") + QStringLiteral("\"app_id\" : \"%1\",").arg(jsonEscaped(appId)) +
        QStringLiteral("\"v\" : \"%1\",").arg(jsonEscaped(version)) + QStringLiteral("\"ad_size\" : \"1\"}");
    // Lossless, because jsonEscaped leaves only ASCII in the inserted values.
    return body.toLatin1();
}

std::optional<QVariantMap> Catalogue::parseReply(const QByteArray& body)
{
    if (body.isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJsonObject(document.object());
}

QString Catalogue::idFromMarketLink(const QString& link)
{
    // For example, "/app/id42" gives "42"; a link without a slash is treated as the id itself.
    return link.section(u'/', -1).toLower().remove(QStringLiteral("id"));
}

QUrl Catalogue::lookupUrl(const QString& base, const QString& id)
{
    QString trimmedBase = base;
    while (trimmedBase.endsWith(u'/'))
        trimmedBase.chop(1);
    // Percent-encoding the id keeps characters such as "&" or "#" from ending the parameter. The
    // text is then already encoded, so it is parsed with fromEncoded rather than encoded a second
    // time.
    const QByteArray encoded = trimmedBase.toUtf8() + "/lookup?id=" + QUrl::toPercentEncoding(id);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

std::optional<QVariantMap> Catalogue::firstLookupResult(const QByteArray& body)
{
    const std::optional<QVariantMap> reply = parseReply(body);
    if (!reply)
        return std::nullopt;
    const QVariantList results = list(*reply, QStringLiteral("results"));
    // A missing or wrongly typed "results" has already become an empty list, so this test covers
    // it too.
    if (results.isEmpty() || results.first().typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return results.first().toMap();
}

QString Catalogue::displayName(const std::optional<QVariantMap>& result, bool isWeb)
{
    const QVariant track = result ? result->value(QStringLiteral("trackName")) : QVariant();
    QString name = track.typeId() == QMetaType::QString ? track.toString() : QStringLiteral("null");
    // For example, "Foo Bar - Baz" is cut to "Foo Bar ", then becomes "FooBar", or "Web FooBar"
    // for the web.
    name = name.section(u'-', 0, 0);
    name.remove(u' ');
    return isWeb ? QStringLiteral("Web %1").arg(name) : name;
}

QString Catalogue::text(const QVariantMap& entry, const QString& key)
{
    const QVariant value = entry.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

std::optional<QUrl> Catalogue::url(const QVariantMap& entry, const QString& key)
{
    const QString value = text(entry, key);
    if (value.isEmpty())
        return std::nullopt;
    const QUrl parsed(value, QUrl::StrictMode);
    // A relative reference such as "/img/a.png" parses as valid, so the scheme has to be tested
    // separately.
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return std::nullopt;
    return parsed;
}

QVariantList Catalogue::list(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

std::optional<double> Catalogue::number(const QVariantMap& entry, const QString& key)
{
    return numberValue(entry.value(key));
}

std::optional<double> Catalogue::numberValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return std::isfinite(value.toDouble()) ? std::optional<double>(value.toDouble()) : std::nullopt;
    case QMetaType::QString: {
        bool ok = false;
        const double parsed = value.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(parsed) ? std::optional<double>(parsed) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

}  // namespace brevalo
