#pragma once

#include <platform/TimerService.h>
#include <platform/WindowNotifications.h>

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class VQReachability;
struct VQUploadError;
struct VQSessionRequest;

// The platform's names the sessions follow.
using platform::NSApplicationWillTerminateNotification;
using platform::NSWindowDidBecomeKeyNotification;
using platform::NSWindowDidResignKeyNotification;

// Cuts the application's use into sessions that follow the key window: a session ends (and is uploaded)
// when any window resigns key or the application terminates, and the next one opens when a window
// becomes key again. Records the lifecycle events, refreshes "session_end" every 5 seconds while active,
// handles the first launch after an install and starts the resend of earlier sessions. All handlers run
// on the GUI thread.
class VQSessionManager : public QObject {
    Q_OBJECT
public:
    static VQSessionManager& sharedManager();
    // Subscribes the start hook to the library's start notification (once).
    static void subscribeToStart();

    [[nodiscard]] bool isInBackground() const { return resignedActive_.load(); }
    [[nodiscard]] bool isForceStopSessionInBackground() const { return forceStop_.load(); }

    // The current session id; made (and its record written active) when there is none.
    [[nodiscard]] QString currentSession();
    // Makes `session` current and writes its record active with the current time.
    void setCurrentSession(const QString& session);
    // Makes a new session current, marks the old one done and returns it.
    QString resetCurrentActiveSession();
    [[nodiscard]] std::optional<QString> previousSession() const;

    void sendStartEvents();
    void endSessionEvent();
    // Loss of the key window, or termination.
    void loseActive();
    // A window became key.
    void regainActive();

    // Uploads one session; `completion` runs on the reply's thread with the error or none.
    void sendSession(const QString& session, std::function<void(const std::optional<VQUploadError>&)> completion);
    // Builds the session's request and marks it sending, under the manager lock.
    [[nodiscard]] std::optional<VQSessionRequest> createRequestWithSession(const QString& session,
                                                                           std::optional<VQUploadError>* error);
    // Starts the resend loop unless it runs.
    void startSendAllInactiveSessions();
    // One pass of the resend loop.
    void sendAllInactiveSessions();
    // Leftovers of earlier runs: "sending" for more than 30 s, or "active" but not current, become done.
    void resetAllInactiveSessions();
    [[nodiscard]] std::optional<QString> getOldestDoneSession();
    [[nodiscard]] bool isSendingDoneSessions();

    // The start, run once inside the library's start.
    void applicationDidFinishLaunching();

signals:
    // The upload of a session closed by a loss of the key window has ended for good: sent (`sent`), or
    // failed with no retry left.
    void closedSessionUploadFinished(const QString& session, bool sent);

private:
    VQSessionManager();
    void setup();
    void startTimer();
    void resetAndSendCurrentActiveSession();
    void applicationDidEnterBackgroundManual();
    void changedInternetConnection();
    void scheduleNextPass(qint64 delayMs);
    void endResendLoop();

    mutable std::mutex sessionMutex_;
    std::optional<QString> currentSession_;
    std::optional<QString> previousSession_;
    std::atomic<bool> resignedActive_{false};
    std::atomic<bool> latch_{false};
    std::atomic<bool> forceStop_{false};
    std::mutex mutex_;  // the manager lock: the resend loop's running flag and request building
    bool isSendingDoneSessions_ = false;
    VQReachability* reachability_ = nullptr;
    platform::TimerService::TimerId timer_ = 0;
    bool started_ = false;
};
