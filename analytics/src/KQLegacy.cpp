/*
 * Maps the older class names onto VQAnalyticsCollector and keeps no state of its own. Both older
 * collectors inherit their typed game events from KQTypedEvents, so those bodies exist once. They
 * differ in custom(): one uses a fixed event name, the other takes part of the name from the map.
 */
#include "tallyvane/KQLegacy.h"

using C = VQAnalyticsCollector;

void KQAnalyticsCollector::setAnalyticsCollectorDelegate(std::shared_ptr<VQAnalyticsCollectorDelegate> delegate)
{
    C::setAnalyticsCollectorDelegate(std::move(delegate));
}
void KQTypedEvents::buttonClickWithName(const OptionalText& name)
{
    C::buttonClickWithName(name);
}
void KQTypedEvents::sceneStartWithName(const OptionalText& name, qint64 id)
{
    // The argument order flips here: the id comes first in the collector.
    C::sceneStartWithId(id, name);
}
void KQTypedEvents::levelStartWithName(const OptionalText& name, const OptionalText& mode)
{
    C::levelStartWithName(name, mode);
}
void KQTypedEvents::levelWinWithName(const OptionalText& name, const OptionalText& mode)
{
    C::levelWinWithName(name, mode);
}
void KQTypedEvents::levelLoseWithName(const OptionalText& name, const OptionalText& mode)
{
    C::levelLoseWithName(name, mode);
}
void KQTypedEvents::lootAppendWithName(const OptionalText& name, qint64 volume)
{
    C::lootAppendWithName(name, volume);
}
void KQTypedEvents::lootConsumeWithName(const OptionalText& name, qint64 volume, const OptionalText& target)
{
    C::lootConsumeWithName(name, volume, target);
}
void KQTypedEvents::gameOverWithMode(const OptionalText& mode)
{
    C::gameOverWithMode(mode);
}
void KQAnalyticsCollector::logEvent(const OptionalText& name)
{
    C::logEvent(name);
}
void KQAnalyticsCollector::logEvent(const OptionalText& name, const OptionalMap& parameters)
{
    C::logEvent(name, parameters);
}
void KQAnalyticsCollector::logTimedEvent(const OptionalText& name)
{
    C::logTimedEvent(name);
}
void KQAnalyticsCollector::logTimedEvent(const OptionalText& name, const OptionalMap& parameters)
{
    C::logTimedEvent(name, parameters);
}
void KQAnalyticsCollector::endTimedEvent(const OptionalText& name)
{
    C::endTimedEvent(name);
}
void KQAnalyticsCollector::custom(const OptionalMap& parameters)
{
    C::customEvent(QStringLiteral("custom"), parameters);
}

// Builds the event name from the map's own "custom" entry, which also stays among the parameters.
// For example, {"custom": "bonus", "n": 1} is passed on as "custom.bonus" with both entries.
void KQEventCollector::custom(const OptionalMap& parameters)
{
    const QVariant entry = parameters ? parameters->value(QStringLiteral("custom")) : QVariant();
    // A missing map and a map without the entry both give "custom.(null)". An entry that is
    // present but has no text form, such as a list, gives an empty suffix and so "custom.".
    const QString suffix = entry.isValid() ? entry.toString() : QStringLiteral("(null)");
    C::customEvent(QStringLiteral("custom.") + suffix, parameters);
}
