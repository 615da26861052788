#pragma once

#include "FakeAudioBackend.h"

#include <platform/NotificationCenter.h>
#include <platform/TimerService.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace wm {
class ProgressBar;
}

namespace screenstest {

// Records the notifications of the given names, in order, and runs `onPost` inside each delivery.
class NotificationLog : public QObject {
public:
    explicit NotificationLog(const QStringList& names, std::function<void(const QString&)> onPost = {});
    QStringList posted;

private:
    std::function<void(const QString&)> onPost_;
};

// The effect players the fake backend opened for the sound `name` ("tap" opens "tap.wav").
[[nodiscard]] int effectPlayersOpened(const wm::FakeAudioBackend& backend, const QString& name);

// Runs the bar's animation on the virtual clock as the screen would draw it, until it ends (or `maxTicks`).
void runBar(wm::ProgressBar* bar, platform::VirtualTimerService& clock, int maxTicks = 2000);

// The store as after a first launch: three modes of five zeros, the welcome scene on.
void freshStore();

}  // namespace screenstest
