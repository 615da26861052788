/*
 * Provides free helper functions for localized text, the locale list, debug logging and stored
 * settings. ZAVObjForKey and ZAVSetObjForKey both go through ZAVUserDefaults, so they read and
 * write the same store.
 */
#include <brevalo/Brevalo.h>
#include <brevalo/BrevaloHelpers.h>

#include "StandardNames.h"

#include <platform/Bundle.h>
#include <platform/Defaults.h>

#include <QtGlobal>

#include <mutex>

void setGodTimer(QObject* /*timer*/) {}

QString ZAVStringFromKey(const QString& key)
{
    static std::once_flag once;
    static brevalo::TextTable table;
    // The first call, even one with an empty key, loads the table for the locale of that moment;
    // later calls reuse it, and concurrent first callers wait until it is filled.
    std::call_once(once, [] {
        table = brevalo::StandardNames::getInfoFromURL(
            brevalo::StandardNames::tableUrl(brevalo::StandardNames::curentLocaleIdentifier()));
    });
    if (key.isEmpty())
        return QStringLiteral("");
    // A key without an entry comes back unchanged, so the caller still has text to show.
    return table.value(key, key);
}

QStringList ZAVAllowLocale()
{
    static const QStringList codes{
        QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("de"), QStringLiteral("es"),
        QStringLiteral("fr"), QStringLiteral("it"), QStringLiteral("ko"), QStringLiteral("pt"),
        QStringLiteral("ru"), QStringLiteral("ja"), QStringLiteral("zh"),
    };
    return codes;
}

void LOG(const QString& message)
{
    if (Brevalo::isDebugModeActivate())
        qInfo("%s", qUtf8Printable(message));
}

platform::Bundle& ZAVMainAppBundle()
{
    return platform::Bundle::main();
}

platform::Defaults& ZAVUserDefaults()
{
    return platform::Defaults::standard();
}

QVariant ZAVObjForKey(const QString& key)
{
    return ZAVUserDefaults().object(key).value_or(QVariant());
}

void ZAVSetObjForKey(const QVariant& value, const QString& key)
{
    platform::Defaults& defaults = ZAVUserDefaults();
    // An invalid QVariant removes the entry.
    if (value.isValid())
        defaults.set(key, value);
    else
        defaults.remove(key);
    (void)defaults.synchronize();
}
