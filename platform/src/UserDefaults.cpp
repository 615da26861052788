/*
 * Gives typed static access to the one store behind Defaults::standard(). Setters pass the value
 * straight on, while getters fetch the raw object once and convert it if the key is present. No
 * state is kept here, so callers that use Defaults::standard() directly work on the same values.
 */
#include "platform/UserDefaults.h"

#include "platform/Defaults.h"

namespace platform {

Defaults& UserDefaults::StandardUserDefaults()
{
    return Defaults::standard();
}

void UserDefaults::SetBool(bool value, const QString& key)
{
    StandardUserDefaults().set(key, value);
}

void UserDefaults::SetString(const QString& value, const QString& key)
{
    StandardUserDefaults().set(key, value);
}

void UserDefaults::SetInt(qint64 value, const QString& key)
{
    StandardUserDefaults().set(key, value);
}

void UserDefaults::SetFloat(float value, const QString& key)
{
    StandardUserDefaults().set(key, value);
}

void UserDefaults::SetDouble(double value, const QString& key)
{
    StandardUserDefaults().set(key, value);
}

// The fallback stands for a missing key, not for a false value: a stored false is returned as
// false even when custom is true. The other getters follow the same rule.
bool UserDefaults::GetBool(const QString& key, bool custom)
{
    const auto v = StandardUserDefaults().object(key);
    return v ? Defaults::toBool(v) : custom;
}

QString UserDefaults::GetString(const QString& key, const QString& custom)
{
    const auto v = StandardUserDefaults().object(key);
    return v ? Defaults::toText(v) : custom;
}

qint64 UserDefaults::GetInt(const QString& key, qint64 custom)
{
    const auto v = StandardUserDefaults().object(key);
    return v ? Defaults::toInteger(v) : custom;
}

float UserDefaults::GetFloat(const QString& key, float custom)
{
    const auto v = StandardUserDefaults().object(key);
    // The value is read as a double and narrowed, so digits beyond float precision are lost.
    return v ? float(Defaults::toDouble(v)) : custom;
}

double UserDefaults::GetDouble(const QString& key, double custom)
{
    const auto v = StandardUserDefaults().object(key);
    return v ? Defaults::toDouble(v) : custom;
}

bool UserDefaults::KeyExist(const QString& key)
{
    return StandardUserDefaults().object(key).has_value();
}

void UserDefaults::RemoveKey(const QString& key)
{
    StandardUserDefaults().remove(key);
}

void UserDefaults::DeleteAll()
{
    Defaults& store = StandardUserDefaults();
    // The keys come from a local copy, so removing entries from the store cannot disturb the
    // iteration. synchronize() then runs once for the whole batch.
    const QVariantMap all = store.dictionaryRepresentation();
    for (auto it = all.begin(); it != all.end(); ++it)
        store.remove(it.key());
    store.synchronize();
}

}  // namespace platform
