#pragma once

#include "kit/Alert.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace platform {
class Defaults;
}

namespace wm {

// Tells the learner when the settings cannot be saved: the first failed save of the run opens one
// window-modal notice on the main window, with the file, the reason and what it means for the progress;
// later failures stay on the console. It never waits for an answer. A notice never shows without its
// window: while the window is hidden or minimised, it waits for the window to come back.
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
    void tell(const QString& path, const QString& reason);

    platform::Defaults& store_;
    std::function<QWidget*()> window_;
    bool told_ = false;
    QPointer<Alert> alert_;
    // The first failure while the window was away, told when it comes back.
    QString pendingPath_;
    QString pendingReason_;
    QPointer<QWidget> watched_;
};

}  // namespace wm
