#include "WindowNotifications.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace brevalo {

namespace {

constexpr char kPostedProperty[] = "platform.postsWindowNotifications";

QWidget* widgetOf(QWindow* window)
{
    if (!window)
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

class WindowNotifier : public QObject {
public:
    explicit WindowNotifier(QApplication* app) : QObject(app)
    {
        keyWindow_ = widgetOf(QGuiApplication::focusWindow());
        connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) { focusChanged(now); });
        app->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow())
                postWindowNotification(kWindowWillCloseNotification, widget);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void focusChanged(QWindow* now)
    {
        QWidget* next = widgetOf(now);
        if (next == keyWindow_)
            return;
        QPointer<QWidget> previous = keyWindow_;
        keyWindow_ = next;
        if (previous)
            postWindowNotification(kWindowDidResignKeyNotification, previous);
        if (next)
            postWindowNotification(kWindowDidBecomeKeyNotification, next);
    }

    QPointer<QWidget> keyWindow_;
};

}  // namespace

QWidget* windowOf(const platform::Notification& notification)
{
    QObject* object = notification.value(QString::fromLatin1(kNotificationObjectKey)).value<QObject*>();
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget->window();
    return widgetOf(qobject_cast<QWindow*>(object));
}

void postWindowNotification(const char* name, QWidget* window)
{
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(name),
        {{QString::fromLatin1(kNotificationObjectKey), QVariant::fromValue<QObject*>(window)}});
}

void installWindowNotifier()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || app->property(kPostedProperty).toBool())
        return;
    app->setProperty(kPostedProperty, true);
    new WindowNotifier(app);
}

}  // namespace brevalo
