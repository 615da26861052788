/*
 * Converts the C arguments of game-engine plug-ins into Qt values and passes them to
 * VQAnalyticsCollector. Texts go through text(), JSON through object(), and the generic logging
 * calls replace a missing name with a fixed one. Events go directly to the collector, not through
 * Tallyvane's logging calls; only the session start uses Tallyvane. The header's declarations give
 * these definitions their C linkage.
 */
#include "tallyvane/TallyvaneBridge.h"

#include "tallyvane/Tallyvane.h"
#include "tallyvane/VQAnalyticsCollector.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <cstring>

namespace {

using C = VQAnalyticsCollector;

// The text of a NUL-terminated UTF-8 string; nothing for a null pointer or invalid UTF-8.
OptionalText text(const char* bytes)
{
    if (!bytes)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts lazily: the work happens when its result becomes a QString. Keep the
    // explicit type, or hasError() below would be asked before any decoding.
    const QString decoded = decoder.decode(QByteArrayView(bytes, qsizetype(std::strlen(bytes))));
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

// The JSON object a text holds; nothing for anything else.
OptionalMap object(const char* json)
{
    const OptionalText source = text(json);
    if (!source)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(source->toUtf8(), &error);
    // Valid JSON that isn't an object, such as "[1, 2]", also gives nothing, while "{}" gives an
    // empty map.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

QString orDefault(const OptionalText& name, const char* fallback)
{
    // Only a missing text falls back; an empty name stays empty.
    return name ? *name : QString::fromLatin1(fallback);
}

}  // namespace

void _VNbuttonClick(const char* name)
{
    C::buttonClickWithName(text(name));
}

void _VNsceneStart(const char* name, unsigned long long sceneId)
{
    // The collector takes the id first. The cast keeps values up to 2^63 - 1; 18446744073709551615
    // arrives as -1.
    C::sceneStartWithId(qint64(sceneId), text(name));
}

void _VNlevelStart(const char* name, const char* mode)
{
    C::levelStartWithName(text(name), text(mode));
}

void _VNlevelWin(const char* name, const char* mode)
{
    C::levelWinWithName(text(name), text(mode));
}

void _VNlevelLose(const char* name, const char* mode)
{
    C::levelLoseWithName(text(name), text(mode));
}

void _VNlootAppend(const char* name, unsigned long long volume)
{
    C::lootAppendWithName(text(name), qint64(volume));
}

void _VNlootConsume(const char* name, unsigned long long volume, const char* target)
{
    C::lootConsumeWithName(text(name), qint64(volume), text(target));
}

void _VNgameOver(const char* mode)
{
    C::gameOverWithMode(text(mode));
}

void _VNcustom(const char* json)
{
    // Unreadable JSON counts as an empty map, so the collector is still called, with the name
    // "custom".
    QVariantMap parameters = object(json).value_or(QVariantMap{});
    // take() removes the name from the parameters: {"custom_event_name": "bonus", "n": 1} becomes
    // event "bonus" with {"n": 1}.
    const QVariant name = parameters.take(QStringLiteral("custom_event_name"));
    C::customEvent(name.isValid() ? name.toString() : QStringLiteral("custom"), parameters);
}

void _VNlogEvent(const char* name)
{
    C::logEvent(orDefault(text(name), "custom"));
}

void _VNlogEventWithData(const char* name, const char* json)
{
    C::logEvent(orDefault(text(name), "custom"), object(json));
}

void _VNlogTimedEvent(const char* name)
{
    C::logTimedEvent(orDefault(text(name), "custom_timed"));
}

void _VNlogTimedEventWithData(const char* name, const char* json)
{
    C::logTimedEvent(orDefault(text(name), "custom_timed"), object(json));
}

void _VNendTimedEvent(const char* name)
{
    // The fallback must match the one in the two timed-start functions, so that a nameless end
    // refers to the same event name as a nameless start.
    C::endTimedEvent(orDefault(text(name), "custom_timed"));
}

void _VNstartEventAnalytics()
{
    Tallyvane::startSession();
}

// These exports have no effect; in particular, _VNstop() ends no session, and only
// _VNstartEventAnalytics() starts one.
void _VNstart() {}
void _VNstartWithoutGeo() {}
void _VNstop() {}
void _VNstartEventAnalyticsWithAutoBehavior() {}
void _initUnityAnalyticParams() {}
