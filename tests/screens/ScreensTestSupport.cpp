#include "ScreensTestSupport.h"

#include <controls/ProgressBar.h>
#include <state/DataCollection.h>

namespace screenstest {

NotificationLog::NotificationLog(const QStringList& names, std::function<void(const QString&)> onPost)
    : onPost_(std::move(onPost))
{
    for (const QString& name : names)
        platform::NotificationCenter::defaultCenter().addObserver(this, name,
                                                                  [this, name](const platform::Notification&) {
                                                                      posted.append(name);
                                                                      if (onPost_)
                                                                          onPost_(name);
                                                                  });
}

int effectPlayersOpened(const wm::FakeAudioBackend& backend, const QString& name)
{
    int count = 0;
    for (const auto& player : backend.opened)
        if (player->use == wm::AudioUse::effect && player->path.endsWith(u'/' + name + QStringLiteral(".wav")))
            ++count;
    return count;
}

void runBar(wm::ProgressBar* bar, platform::VirtualTimerService& clock, int maxTicks)
{
    for (int tick = 0; tick < maxTicks && bar->hasTimer(); ++tick) {
        bar->repaint();
        clock.advance(wm::ProgressBar::kTickMs);
    }
    bar->repaint();
}

void freshStore()
{
    auto& store = wm::DataCollection::instance();
    store.arrayAppend();
    store.showWelcomeScrene = true;
}

}  // namespace screenstest
