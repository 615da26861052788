/*
 * Holds the upload settings in one shared object, with a mutex so that any thread may read or
 * change them.
 */
#include "VQAnalyticsConfig.h"

#include "TallyvaneLog.h"

#include <platform/Defaults.h>

VQAnalyticsConfig& VQAnalyticsConfig::sharedConfig()
{
    static VQAnalyticsConfig config;
    return config;
}

QString VQAnalyticsConfig::url() const
{
    {
        std::lock_guard lock(mutex_);
        if (!url_.isEmpty())
            return url_;
    }
    // Reached only when no URL was set, or an empty one. The defaults are read anew on each call
    // and without the lock held.
    const QString stored = platform::Defaults::standard().string(QStringLiteral("TallyvaneUploadURL"));
    return stored.isEmpty() ? QString::fromLatin1(defaultUrl) : stored;
}

void VQAnalyticsConfig::setUrl(const QString& url)
{
    std::lock_guard lock(mutex_);
    url_ = url;
}

int VQAnalyticsConfig::requestTimeoutMs() const
{
    std::lock_guard lock(mutex_);
    return timeoutMs_;
}

void VQAnalyticsConfig::setRequestTimeoutMs(int milliseconds)
{
    std::lock_guard lock(mutex_);
    // Zero or a negative number brings back the default; the deadline below does the same with
    // 60000.
    timeoutMs_ = milliseconds > 0 ? milliseconds : 30000;
}

int VQAnalyticsConfig::requestDeadlineMs() const
{
    std::lock_guard lock(mutex_);
    return deadlineMs_;
}

void VQAnalyticsConfig::setRequestDeadlineMs(int milliseconds)
{
    std::lock_guard lock(mutex_);
    deadlineMs_ = milliseconds > 0 ? milliseconds : 60000;
}
