#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

inline constexpr const char* APP_OPEN = "app_open";
inline constexpr const char* APP_INSTALL = "app_install";
inline constexpr const char* SESSION_END = "session_end";
inline constexpr const char* DEVICE_INFO = "device_info";
inline constexpr const char* GEO_INFO = "geo_info";
inline constexpr const char* APP_INFO = "app_info";
inline constexpr const char* APP_CRASH = "app_crash";
inline constexpr const char* SCENE_START = "scene_start";
inline constexpr const char* BUTTON_CLICK = "button_click";
inline constexpr const char* LEVEL_START = "level_start";
inline constexpr const char* LEVEL_WIN = "level_win";
inline constexpr const char* LEVEL_LOSE = "level_lose";
inline constexpr const char* LOOT_APPEND = "loot_append";
inline constexpr const char* LOOT_CONSUME = "loot_consume";
inline constexpr const char* GAME_OVER = "game_over";

// The defaults key of the last run's crash: a map from a session id to the crash text.
inline constexpr const char* kKQCrashLogKey = "kKQCrashLogKey";

using OptionalText = std::optional<QString>;
using OptionalMap = std::optional<QVariantMap>;

// Mirrors every recorded event (names as stored, with their dots). Every operation does nothing by default.
class VQAnalyticsCollectorDelegate {
public:
    virtual ~VQAnalyticsCollectorDelegate() = default;
    virtual void logEvent(const QString& /*name*/) {}
    virtual void logEvent(const QString& /*name*/, const QVariantMap& /*parameters*/) {}
    virtual void logTimedEvent(const QString& /*name*/) {}
    virtual void logTimedEvent(const QString& /*name*/, const QVariantMap& /*parameters*/) {}
    virtual void endTimedEvent(const QString& /*name*/) {}
    virtual void custom(const QVariantMap& /*parameters*/) {}
    virtual void appInstall() {}
    virtual void appStart() {}
    virtual void appInfo() {}
    virtual void geoInfo() {}
    virtual void deviceInfo() {}
    virtual void sceneStartWithName(const QString& /*name*/, qint64 /*id*/) {}
    virtual void buttonClickWithName(const QString& /*name*/) {}
    virtual void levelStartWithName(const QString& /*name*/, const QString& /*mode*/) {}
    virtual void levelWinWithName(const QString& /*name*/, const QString& /*mode*/) {}
    virtual void levelLoseWithName(const QString& /*name*/, const QString& /*mode*/) {}
    virtual void lootAppendWithName(const QString& /*name*/, qint64 /*volume*/) {}
    virtual void lootConsumeWithName(const QString& /*name*/, qint64 /*volume*/, const QString& /*target*/) {}
    virtual void gameOverWithMode(const QString& /*mode*/) {}
};

// Turns every request to record something into a stored event of the current session. Ordinary events
// pass the gate (started, not in the background unless background sessions are on, not force-stopped, a
// name given) and are dropped silently otherwise.
class VQAnalyticsCollector {
public:
    static void logEvent(const OptionalText& name);
    static void logEvent(const OptionalText& name, const OptionalMap& eventData);
    static void logTimedEvent(const OptionalText& name);
    static void logTimedEvent(const OptionalText& name, const OptionalMap& eventData);
    static void endTimedEvent(const OptionalText& name);
    static void customEvent(const OptionalText& name, const OptionalMap& eventData);

    static void sceneStartWithId(qint64 id, const OptionalText& name);
    static void buttonClickWithName(const OptionalText& name);
    static void levelStartWithName(const OptionalText& name, const OptionalText& mode);
    static void levelWinWithName(const OptionalText& name, const OptionalText& mode);
    static void levelLoseWithName(const OptionalText& name, const OptionalText& mode);
    static void lootAppendWithName(const OptionalText& name, qint64 volume);
    static void lootConsumeWithName(const OptionalText& name, qint64 volume, const OptionalText& target);
    static void gameOverWithMode(const OptionalText& mode);

    // Lifecycle events: recorded whenever the library was started, also in the background.
    static void appInstall();
    static void appOpen();
    static void appInfo();
    static void geoInfo();
    static void deviceInfo();
    // Keeps the session's one "session_end" event up to date.
    static void sessionEnd();

    // Records "app_crash" with {"stacktrace": text} in the given session.
    static void appCrash(const OptionalText& crashText, const QString& session);

    static void setAnalyticsCollectorDelegate(std::shared_ptr<VQAnalyticsCollectorDelegate> delegate);
    [[nodiscard]] static std::shared_ptr<VQAnalyticsCollectorDelegate> collectorDelegate();

    // Subscribes the crash capture to the library's start (once).
    static void subscribeToCrash();
    // At the start: installs the terminate handler and turns a stored crash into events.
    static void installCrashCapture();

    VQAnalyticsCollector() = delete;
};

// The terminate handler: writes the crash text of the current session under kKQCrashLogKey, forces it to
// disk, then calls the handler installed before it.
extern "C" void kq_catch_unhandled_exception();
