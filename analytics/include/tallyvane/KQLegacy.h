#pragma once

#include "tallyvane/VQAnalyticsCollector.h"

#include <memory>

// Older entry layers, kept for host code written against earlier versions of the library. Each call
// forwards to VQAnalyticsCollector, so every event passes its gate and naming.

class KQAnalytics {
public:
    // A new instance on every call; there is no shared object.
    [[nodiscard]] static std::shared_ptr<KQAnalytics> shared() { return std::make_shared<KQAnalytics>(); }
    void start() {}
    void startWithoutAppStateTracking() {}
};

class KQEventAnalytics {
public:
    [[nodiscard]] static std::shared_ptr<KQEventAnalytics> shared() { return std::make_shared<KQEventAnalytics>(); }
    void start() {}
    void startWithoutAppStateTracking() {}
};

class KQUnityStatistic {
public:
    [[nodiscard]] static std::shared_ptr<KQUnityStatistic> shared() { return std::make_shared<KQUnityStatistic>(); }
    void start() {}
    void stop() {}
    bool isStarted = false;
};

// The typed game events both older collector classes offer.
class KQTypedEvents {
public:
    static void buttonClickWithName(const OptionalText& name);
    static void sceneStartWithName(const OptionalText& name, qint64 id);
    static void levelStartWithName(const OptionalText& name, const OptionalText& mode);
    static void levelWinWithName(const OptionalText& name, const OptionalText& mode);
    static void levelLoseWithName(const OptionalText& name, const OptionalText& mode);
    static void lootAppendWithName(const OptionalText& name, qint64 volume);
    static void lootConsumeWithName(const OptionalText& name, qint64 volume, const OptionalText& target);
    static void gameOverWithMode(const OptionalText& mode);
};

class KQAnalyticsCollector : public KQTypedEvents {
public:
    static void setAnalyticsCollectorDelegate(std::shared_ptr<VQAnalyticsCollectorDelegate> delegate);
    static void logEvent(const OptionalText& name);
    static void logEvent(const OptionalText& name, const OptionalMap& parameters);
    static void logTimedEvent(const OptionalText& name);
    static void logTimedEvent(const OptionalText& name, const OptionalMap& parameters);
    static void endTimedEvent(const OptionalText& name);
    // Stored as "custom." with the map as its parameters.
    static void custom(const OptionalMap& parameters);
};

class KQEventCollector : public KQTypedEvents {
public:
    // Named "custom.<the map's "custom" entry>", with the whole map as its parameters.
    static void custom(const OptionalMap& parameters);
};
