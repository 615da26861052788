/*
 * Holds the process-wide Services object and makes its shared downloader and event logger on
 * demand.
 */
#include "Services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QWidget>

#include <mutex>

namespace brevalo {

namespace {
std::mutex& sharedMutex()
{
    static std::mutex mutex;
    return mutex;
}
}  // namespace

Services& Services::current()
{
    static Services* services = [] {
        // Never deleted, so it stays usable while other statics are destroyed at exit. The
        // installers must not call current(), which would re-enter this initialisation.
        auto* made = new Services;
        made->openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
        made->keyWindow = [] { return QApplication::activeWindow(); };
        installDefaultServices(*made);
        return made;
    }();
    return *services;
}

platform::TimerService& Services::timerService() const
{
    return timers ? *timers : platform::TimerService::system();
}

std::shared_ptr<AdsDownloading> Services::downloader()
{
    // The lock is held while the factory runs, so a factory that calls downloader() or
    // eventLogger() would deadlock. Without a factory the result is null.
    std::lock_guard lock(sharedMutex());
    if (!downloader_ && makeDownloader)
        downloader_ = makeDownloader();
    return downloader_;
}

std::shared_ptr<AdsEventLogging> Services::eventLogger()
{
    std::lock_guard lock(sharedMutex());
    if (!eventLogger_ && makeEventLogger)
        eventLogger_ = makeEventLogger();
    return eventLogger_;
}

}  // namespace brevalo
