/*
 * Holds back blocks of work until a first paint event has been handled, or for about a second if
 * none comes. While a hold lasts, blocks are queued; otherwise they run at once in the caller.
 * Paint and time-out both end in one release step, which runs the queue in order. The shared state
 * has no lock, so callers must stay on one thread.
 */
#include "platform/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int kLongestWaitMs = 1000;

class FirstFrameWatch : public QObject {
public:
    static FirstFrameWatch& shared()
    {
        static auto* watch = new FirstFrameWatch;
        return *watch;
    }

    void hold()
    {
        auto* app = QCoreApplication::instance();
        if (held_ || !app)
            return;
        held_ = true;
        releasing_ = false;
        released_ = false;
        app->installEventFilter(this);
        // If hold 1 ends at 50 ms and hold 2 starts at 400 ms, the first timer fires at 1000 ms
        // with round 1, finds round_ at 2 and does nothing.
        const int round = ++round_;
        QTimer::singleShot(kLongestWaitMs, this, [this, round] {
            if (round == round_)
                release();
        });
    }

    [[nodiscard]] bool isHeld() const { return held_; }

    void add(std::function<void()> block) { waiting_.push_back(std::move(block)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the event before its receiver paints, so release waits for the event
        // loop. releasing_ keeps further paints from queuing it again.
        if (event->type() == QEvent::Paint && held_ && !releasing_) {
            releasing_ = true;
            // Once the frame being painted has reached the screen.
            QTimer::singleShot(0, this, [this] { release(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void release()
    {
        // The time-out can come between a paint and its queued release; whichever runs second
        // stops here.
        if (released_)
            return;
        released_ = true;
        held_ = false;
        if (auto* app = QCoreApplication::instance())
            app->removeEventFilter(this);
        // A block may add another; it then runs at once, after the ones given before it.
        const std::vector<std::function<void()>> blocks = std::exchange(waiting_, {});
        // Runs over a detached list, so a block that starts a new hold and queues more work does
        // not change the list being walked.
        for (const auto& block : blocks)
            block();
    }

    std::vector<std::function<void()>> waiting_;
    bool held_ = false;
    bool releasing_ = false;
    bool released_ = false;
    int round_ = 0;  // holds so far: a late time-out of an earlier hold ends nothing
};

}  // namespace

void FirstFrame::hold()
{
    FirstFrameWatch::shared().hold();
}

void FirstFrame::after(std::function<void()> block)
{
    if (!block)
        return;
    if (FirstFrameWatch::shared().isHeld())
        FirstFrameWatch::shared().add(std::move(block));
    else
        block();
}

bool FirstFrame::isHeld()
{
    return FirstFrameWatch::shared().isHeld();
}

}  // namespace platform
