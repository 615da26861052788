#pragma once

#include "kit/Alert.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class QWindow;

namespace platform {
class Defaults;
}

namespace wm {

// Tells the learner when the settings cannot be saved: the first failed save of the run opens one
// window-modal notice on the main window, with the file, the reason and what it means for the progress;
// later failures stay on the console. It never waits for an answer. A notice is on screen only while its
// window is (shown, not minimised, and shown by the window manager): while the window is away, it waits
// for the window to come back, and an open notice leaves with its window and comes back with it.
class SaveFailureNotice : public QObject {
    Q_OBJECT

public:
    // Watches `store`; `window` gives the window the notice opens on.
    SaveFailureNotice(platform::Defaults& store, std::function<QWidget*()> window, QObject* parent = nullptr);
    ~SaveFailureNotice() override;

    // The notice while it is open, for tests.
    [[nodiscard]] Alert* alert() const { return alert_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes its own copies: a waiting notice is told from the members it clears.
    void tell(QString path, QString reason);
    // Follows `window` (the widget and the window system's window) until the notice is answered.
    void watch(QWidget* window);
    void stopWatching();
    // Opens the waiting notice, or takes the open one off screen or back, as the window now is.
    void followWindow();

    platform::Defaults& store_;
    std::function<QWidget*()> window_;
    bool told_ = false;
    QPointer<Alert> alert_;
    // The open notice was taken off screen with its window.
    bool awayWithWindow_ = false;
    // The first failure while the window was away, told when it comes back.
    QString pendingPath_;
    QString pendingReason_;
    QPointer<QWidget> watched_;
    QPointer<QWindow> watchedHandle_;
};

}  // namespace wm
