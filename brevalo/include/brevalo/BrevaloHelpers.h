#pragma once

#include <brevalo/BrevaloExport.h>

#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;

namespace platform {
class Bundle;
class Defaults;
}  // namespace platform

// The library's free helpers. They serve Brevalo itself; a host has no need of them.

// Timers of ours already fire while a menu is open or the mouse drags, so there is nothing to add; kept
// so that every timer can be handed to it as before. Accepts anything, including nullptr.
BREVALO_EXPORT void setGodTimer(QObject* timer);

// The library's localised text for `key`, or `key` itself when the table has none ("" for a null key).
// The language is chosen once, at the first call.
[[nodiscard]] BREVALO_EXPORT QString ZAVStringFromKey(const QString& key);

// The language codes the library has texts for, in the order they are matched.
[[nodiscard]] BREVALO_EXPORT QStringList ZAVAllowLocale();

// Writes `message` to the console while the debug mode is on (Brevalo::activateDebugMode).
BREVALO_EXPORT void LOG(const QString& message);

// The host program's bundle.
[[nodiscard]] BREVALO_EXPORT platform::Bundle& ZAVMainAppBundle();
// The process's one user-defaults store.
[[nodiscard]] BREVALO_EXPORT platform::Defaults& ZAVUserDefaults();
// The user-defaults value under `key`, or an invalid variant when there is none.
[[nodiscard]] BREVALO_EXPORT QVariant ZAVObjForKey(const QString& key);
// Stores `value` under `key` (an invalid variant removes the key) and writes the store at once.
BREVALO_EXPORT void ZAVSetObjForKey(const QVariant& value, const QString& key);
