/*
 * Stops the text cursor from blinking after a spell without input and restores it on the next key
 * press, mouse press, input method event or focus change. An application-wide event filter
 * restarts a single-shot timer, whose time-out sets the flash time to zero.
 */
#include "platform/CursorBlink.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>

namespace platform {

namespace {

class CursorBlinkRest : public QObject {
public:
    explicit CursorBlinkRest(int idleMs)
    {
        idle_.setSingleShot(true);
        idle_.setInterval(idleMs);
        connect(&idle_, &QTimer::timeout, this, [this] { rest(); });
        idle_.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
            wake();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void rest()
    {
        if (resting_)
            return;
        // Read at each rest, so a change made while awake is kept. The check above stops a second
        // rest from saving the zero.
        flashTime_ = QGuiApplication::styleHints()->cursorFlashTime();
        resting_ = true;
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }

    void wake()
    {
        if (resting_) {
            resting_ = false;
            QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
        }
        // Restarted even when not resting, so the idle time counts from the latest such event.
        idle_.start();
    }

    QTimer idle_;
    int flashTime_ = 0;
    bool resting_ = false;
};

}  // namespace

void restCursorBlinkWhenIdle(int idleMs)
{
    auto* app = QCoreApplication::instance();
    if (!app || !qobject_cast<QGuiApplication*>(app))
        return;
    auto* rest = new CursorBlinkRest(idleMs);
    // The application owns the filter and deletes it with its other children.
    rest->setParent(app);
    app->installEventFilter(rest);
}

}  // namespace platform
