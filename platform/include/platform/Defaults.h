#pragma once

#include <QMutex>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace platform {

// The per-user defaults store: one binary property-list file, at
// $XDG_CONFIG_HOME/<application name>/<application name>.plist for the standard store. Changes are
// visible at once in the process and reach the file about a second later (on the GUI thread's event
// loop), at quit, or at once on `synchronize`. Every write replaces the file atomically (through a symbolic link,
// its target), and only once every byte of it is on disk. Binary and XML property lists are read. A
// file that cannot be read (an empty one included) is never written over: it is moved aside to
// "<file>.damaged-<UTC time>" first, with one console line naming both paths (`keepAsideAndRepair` keeps
// a copy there instead, for a file whose values a caller had to replace). Anything that cannot be
// opened as a regular file (a file of another user, a pipe, a device, a link to nothing) is left as it
// is and never written. A save that fails prints one console line with the path and the reason. Safe to
// use from any thread.
class Defaults {
public:
    static Defaults& standard();
    // The standard store's file, worked out without opening it.
    [[nodiscard]] static QString standardFilePath();
    // With a `writeRefusal`, the store never writes its file nor moves it aside: every save fails with that
    // reason (for a program that runs without the settings file's lock).
    explicit Defaults(const QString& filePath, const QString& writeRefusal = {});
    // Makes the standard store one that never writes, with `reason`; called before it is first used.
    static void refuseStandardWrites(const QString& reason);
    ~Defaults();
    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

    [[nodiscard]] QString filePath() const { return path_; }

    [[nodiscard]] std::optional<QVariant> object(const QString& key) const;
    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);
    [[nodiscard]] QVariantMap dictionaryRepresentation() const;
    // Writes pending changes and reads changes other processes made. False when the file could not be
    // written.
    bool synchronize();
    // For a caller that had to replace or drop stored values it cannot use (`what` says which, in words,
    // for the console lines): `repaired` is laid over the store (an invalid value removes its key) and
    // saved at once. That save first keeps the file as it is aside as "<file>.damaged-<UTC time>", byte
    // for byte, the moment before the new file takes its place, so that there is a settings file at every
    // moment and no replaced value is ever written back. A link's target is copied aside beside the link
    // and written through it, as every save writes it. While the file cannot be kept aside, no save
    // replaces it (each says why). A store with a `writeRefusal` changes nothing, and says so.
    void keepAsideAndRepair(const QVariantMap& repaired, const QString& what);
    // Called after the console line of every failed save with the path and the reason, on the thread
    // that saved and with the store locked: the handler must not use the store.
    void setSaveFailureHandler(std::function<void(const QString& path, const QString& reason)> handler);

    // What a settings file's bytes hold: a binary or XML property list whose root is a dictionary, of at
    // most a few MB, that decodes into at most a few MB of text and data. Nothing when unreadable, an
    // empty file included.
    [[nodiscard]] static std::optional<QVariantMap> readSettings(const QByteArray& bytes);

    // Typed reads by the conversion rules below; a missing key reads false, 0, 0.0 or "".
    [[nodiscard]] bool boolValue(const QString& key) const { return toBool(object(key)); }
    [[nodiscard]] qint64 integer(const QString& key) const { return toInteger(object(key)); }
    [[nodiscard]] float floatValue(const QString& key) const { return float(toDouble(object(key))); }
    [[nodiscard]] double doubleValue(const QString& key) const { return toDouble(object(key)); }
    [[nodiscard]] QString string(const QString& key) const { return toText(object(key)); }

    // The store's conversions. Numbers and flags convert into each other (non-zero is true, true is 1);
    // text that holds a number reads as that number, "YES" and "true" (any case) as true, other text as
    // false or 0; data, arrays and dictionaries read false or 0. Text reads of a number give its decimal
    // form, of text the text, of anything else "".
    [[nodiscard]] static bool toBool(const std::optional<QVariant>& value);
    [[nodiscard]] static qint64 toInteger(const std::optional<QVariant>& value);
    [[nodiscard]] static double toDouble(const std::optional<QVariant>& value);
    [[nodiscard]] static QString toText(const std::optional<QVariant>& value);

private:
    bool synchronizeLocked();
    void scheduleSaveLocked();
    void readFileLocked();
    std::optional<QByteArray> readRegularFileLocked();
    void moveAsideLocked();
    [[nodiscard]] QString asidePathLocked() const;
    bool keepFileAsideLocked(QString* reason);
    bool writeFileLocked();
    void reportSaveFailure(const QString& reason) const;

    QString path_;
    mutable QMutex mutex_;
    QVariantMap values_;
    QSet<QString> changed_;   // keys set or removed here and not yet saved
    QString keepOffReason_;   // why the file must not be written (it cannot be read, nor moved aside)
    QString replacedValues_;  // what the file holds that was replaced: it is kept aside before it is replaced
    QString writeRefusal_;    // why this store never writes, for the whole run
    std::function<void(const QString&, const QString&)> saveFailureHandler_;
    bool savePending_ = false;
    std::unique_ptr<QObject> saver_;  // lives on the GUI thread and runs the deferred saves
};

}  // namespace platform
