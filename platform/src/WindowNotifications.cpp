/*
 * Translates Qt application, focus and window events into named notifications posted to the
 * default NotificationCenter. A single notifier object, owned by the application, listens to
 * signals and to an application-wide event filter, and remembers the key window and the active
 * state so that it posts on real changes. Window notifications carry the widget or window under
 * kNotificationObjectKey, and windowOf() turns that back into a top-level widget on the receiving
 * side.
 */
#include "platform/WindowNotifications.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace platform {

namespace {

// Finds the top-level widget whose native window this is, by a linear search. The result is null
// for a window without a widget, and under an application that is not a QApplication, where there
// are no widgets to search.
QWidget* widgetOf(QWindow* window)
{
    if (!window || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

// Lives as a child of the application object.
class WindowNotifier : public QObject {
public:
    explicit WindowNotifier(QCoreApplication* app) : QObject(app)
    {
        connect(app, &QCoreApplication::aboutToQuit, this, [] {
            NotificationCenter::defaultCenter().post(QLatin1String(NSApplicationWillTerminateNotification));
        });
        auto* gui = qobject_cast<QGuiApplication*>(app);
        if (!gui)
            return;
        // Focus and active state are recorded without posting, so a window that already has the
        // focus at install time is not announced. Later signals are compared with this starting
        // point.
        watchKey(QGuiApplication::focusWindow());
        active_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(gui, &QGuiApplication::focusWindowChanged, this, &WindowNotifier::focusChanged);
        connect(gui, &QGuiApplication::applicationStateChanged, this, &WindowNotifier::stateChanged);
        if (qobject_cast<QApplication*>(app))
            app->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Close || type == QEvent::WindowStateChange) && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow())
                widgetEvent(widget, event);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void widgetEvent(QWidget* widget, QEvent* event)
    {
        if (event->type() == QEvent::Close) {
            postWindowNotification(NSWindowWillCloseNotification, widget);
            return;
        }
        // Posts only when the minimized bit flips. Going from minimized to normal gives the
        // deminiaturize notification, while going from normal to maximized leaves both flags false
        // and posts nothing.
        const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
        const bool is = widget->windowState() & Qt::WindowMinimized;
        if (was != is)
            postWindowNotification(is ? NSWindowDidMiniaturizeNotification : NSWindowDidDeminiaturizeNotification,
                                   widget);
    }

    void focusChanged(QWindow* now)
    {
        // hasKey_ is compared as well because keyWindow_ turns null by itself when its window is
        // destroyed. A change to no window would then look like no change, and the resign still
        // owed would be lost.
        if (now == keyWindow_ && hasKey_ == (now != nullptr))
            return;
        // Has to be resolved before watchKey() replaces keyWindow_. It is null if the old window
        // is gone, and the resign then carries no object.
        QPointer<QObject> previous = announced(keyWindow_);
        const bool hadKey = hasKey_;
        watchKey(now);
        if (hadKey)
            postWindowNotification(NSWindowDidResignKeyNotification, previous);
        if (now)
            postWindowNotification(NSWindowDidBecomeKeyNotification, announced(now));
    }

    void watchKey(QWindow* window)
    {
        // Without this, the later destruction of a former key window would still run the lambda
        // below and could resign for the current one.
        if (keyWindow_)
            disconnect(keyWindow_, &QObject::destroyed, this, nullptr);
        keyWindow_ = window;
        hasKey_ = window != nullptr;
        // A key window that is destroyed takes the focus with it, and Qt does not always say so. The window
        // is half gone by then, so the resign names none.
        if (window)
            connect(window, &QObject::destroyed, this, [this] {
                // Another window already has the focus, so hasKey_ stays true and focusChanged()
                // posts the resign together with the new key window.
                if (QGuiApplication::focusWindow())
                    return;
                hasKey_ = false;
                postWindowNotification(NSWindowDidResignKeyNotification, nullptr);
            });
    }

    void stateChanged(Qt::ApplicationState state)
    {
        const bool active = state == Qt::ApplicationActive;
        // Inactive, hidden and suspended all count as not active, so moving between them posts
        // nothing.
        if (active == active_)
            return;
        active_ = active;
        NotificationCenter::defaultCenter().post(QLatin1String(active ? NSApplicationDidBecomeActiveNotification
                                                                      : NSApplicationDidResignActiveNotification));
    }

    // Widgets are named by their widget, other windows by themselves.
    static QObject* announced(QWindow* window)
    {
        if (QWidget* widget = widgetOf(window))
            return widget;
        return window;
    }

    QPointer<QWindow> keyWindow_;
    bool hasKey_ = false;
    bool active_ = false;
};

// One poster per application object; platformkit is loaded once per process, so every library sees this one.
QPointer<WindowNotifier> notifier;

}  // namespace

void installWindowNotifications()
{
    auto* app = QCoreApplication::instance();
    // The guarded pointer becomes null when the application deletes its child, so a later
    // application object can get a notifier of its own.
    if (!app || notifier)
        return;
    notifier = new WindowNotifier(app);
}

QWidget* windowOf(const Notification& notification)
{
    // A missing key or a value of another type gives a null object here, and both casts below then
    // lead to a null result.
    QObject* object = notification.value(QString::fromLatin1(kNotificationObjectKey)).value<QObject*>();
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget->window();
    return widgetOf(qobject_cast<QWindow*>(object));
}

void postWindowNotification(const char* name, QObject* window)
{
    UserInfo info;
    if (window)
        info.append({QString::fromLatin1(kNotificationObjectKey), QVariant::fromValue<QObject*>(window)});
    NotificationCenter::defaultCenter().post(QString::fromLatin1(name), info);
}

}  // namespace platform
