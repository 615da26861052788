#pragma once

#include <QString>

namespace platform {

class Defaults;

// Typed helpers over the standard defaults store. Getters give the caller's fallback only when the key
// is missing; a stored value that does not convert reads false, 0 or 0.0. Setters and RemoveKey leave
// saving to the store; DeleteAll saves at once.
class UserDefaults {
public:
    static void SetBool(bool value, const QString& key);
    static void SetString(const QString& value, const QString& key);
    static void SetInt(qint64 value, const QString& key);
    static void SetFloat(float value, const QString& key);
    static void SetDouble(double value, const QString& key);

    [[nodiscard]] static bool GetBool(const QString& key, bool custom);
    [[nodiscard]] static QString GetString(const QString& key, const QString& custom);
    [[nodiscard]] static qint64 GetInt(const QString& key, qint64 custom);
    [[nodiscard]] static float GetFloat(const QString& key, float custom);
    [[nodiscard]] static double GetDouble(const QString& key, double custom);

    [[nodiscard]] static bool KeyExist(const QString& key);
    static void RemoveKey(const QString& key);
    static void DeleteAll();

    UserDefaults() = delete;

private:
    static Defaults& StandardUserDefaults();
};

}  // namespace platform
