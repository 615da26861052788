#pragma once

#include "AnalyticsTestSupport.h"

#include "VQAnalyticsConfig.h"
#include "VQRuntime.h"
#include "VQSessionManager.h"
#include <platform/TimerService.h>
#include <tallyvane/Tallyvane.h>

#include <gtest/gtest.h>

// A library on a virtual clock: wall time starts at `startSeconds` and moves with the timer service.
class AnalyticsFixture : public ::testing::Test {
protected:
    static constexpr double startSeconds = 1800000000.0;

    void SetUp() override
    {
        VQRuntime::setTimerService(&timers);
        // Uploads go to a closed port of this machine unless a test starts a server: nothing leaves it.
        VQAnalyticsConfig::sharedConfig().setUrl(QStringLiteral("http://127.0.0.1:1/stat/4"));
        VQRuntime::setClock([this] { return startSeconds + double(timers.nowMs()) / 1000.0 + extraSeconds; });
    }
    void TearDown() override
    {
        VQRuntime::setClock({});
        VQRuntime::setTimerService(nullptr);
    }

    void start(const std::optional<QString>& appId = QStringLiteral("test-app")) { Tallyvane::startSession(appId); }
    void advanceSeconds(double seconds) { timers.advance(qint64(seconds * 1000)); }
    [[nodiscard]] QString current() { return VQSessionManager::sharedManager().currentSession(); }
    // Waits until the session's record has this status (an upload may still be finishing).
    [[nodiscard]] static bool reaches(const QString& session, int status)
    {
        return analyticstest::waitUntil([&] { return statusOf(session) == status; });
    }
    [[nodiscard]] static int statusOf(const QString& session)
    {
        for (const VQSSID& record : analyticstest::storedSessions())
            if (record.name == session)
                return record.status;
        return -1;
    }

    platform::VirtualTimerService timers{0};
    double extraSeconds = 0;  // moves the wall clock without firing timers
};
