#pragma once

#include <QString>

#include <mutex>

// The upload's settings: the endpoint and the request time-out. The endpoint defaults to the statistics
// service over HTTPS, may be overridden by the defaults key "TallyvaneUploadURL" and by `setUrl`.
class VQAnalyticsConfig {
public:
    static VQAnalyticsConfig& sharedConfig();

    [[nodiscard]] QString url() const;
    void setUrl(const QString& url);

    // Milliseconds a request may wait for its next byte; 30 s unless set (tests shorten it).
    [[nodiscard]] int requestTimeoutMs() const;
    void setRequestTimeoutMs(int milliseconds);
    // Milliseconds a request may take in all, however its bytes trickle in; 60 s unless set.
    [[nodiscard]] int requestDeadlineMs() const;
    void setRequestDeadlineMs(int milliseconds);

    static constexpr const char* defaultUrl = "https://stat.tallyvane.net/stat/4";

private:
    VQAnalyticsConfig() = default;
    mutable std::mutex mutex_;
    QString url_;
    int timeoutMs_ = 30000;
    int deadlineMs_ = 60000;
};
