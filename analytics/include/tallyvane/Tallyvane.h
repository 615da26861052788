#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

inline constexpr const char* VQTallyvaneDidStartNotification = "VQTallyvaneDidStartNotification";
inline constexpr const char* VQApplicationDidEndSessionManualNotification = "VQApplicationDidEndSessionManualNotification";
inline constexpr const char* TallyvaneErrorDomain = "TallyvaneErrorDomain";

// The analytics library's entry point: the application id, the background-session switch and the start.
class Tallyvane {
public:
    // The application id: nothing until a session was started (then whatever text it was given).
    [[nodiscard]] static std::optional<QString> appId();
    static void resetAppId();

    Tallyvane() = delete;

private:
    friend class TallyvaneState;
};
