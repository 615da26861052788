#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

inline constexpr const char* VQTallyvaneDidStartNotification = "VQTallyvaneDidStartNotification";
inline constexpr const char* VQApplicationDidEndSessionManualNotification =
    "VQApplicationDidEndSessionManualNotification";
inline constexpr const char* TallyvaneErrorDomain = "TallyvaneErrorDomain";

// The analytics library's entry point: the application id, the background-session switch, the start and
// the public logging calls.
class Tallyvane {
public:
    // Starts with the bundle's "TallyvaneAppId".
    static void startSession();
    // Stores the id; the first call in the process also starts the session manager and the crash capture.
    static void startSession(const std::optional<QString>& appId);

    // The application id: nothing until a session was started (then whatever text it was given).
    [[nodiscard]] static std::optional<QString> appId();
    static void resetAppId();

    static void setBackgroundSessionEnabled(bool enabled);
    [[nodiscard]] static bool backgroundSessionEnabled();
    static void stopSession();

    static void logEvent(const std::optional<QString>& name);
    static void logEvent(const std::optional<QString>& name, const std::optional<QVariantMap>& parameters);
    static void logTimedEvent(const std::optional<QString>& name);
    static void logTimedEvent(const std::optional<QString>& name, const std::optional<QVariantMap>& parameters);
    static void endTimedEvent(const std::optional<QString>& name);

    Tallyvane() = delete;
};
