#include "KeyWindowWatcher.h"

#include "tallyvane/VQSessionManager.h"

#include <platform/NotificationCenter.h>

#include <QGuiApplication>

namespace {

// Set on the application object by whoever posts the key-window notifications, so that they are posted once.
constexpr char postedProperty[] = "platform.postsWindowNotifications";

}  // namespace

void KeyWindowWatcher::install()
{
    auto* app = QCoreApplication::instance();
    if (!app || app->property(postedProperty).toBool())
        return;
    app->setProperty(postedProperty, true);
    new KeyWindowWatcher(app);
}

KeyWindowWatcher::KeyWindowWatcher(QObject* parent) : QObject(parent)
{
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        keyWindow_ = QGuiApplication::focusWindow();
        hasKey_ = keyWindow_ != nullptr;
        connect(gui, &QGuiApplication::focusWindowChanged, this, &KeyWindowWatcher::focusChanged);
    }
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [] {
        platform::NotificationCenter::defaultCenter().post(QLatin1String(NSApplicationWillTerminateNotification));
    });
}

void KeyWindowWatcher::focusChanged(QWindow* now)
{
    if (now == keyWindow_ && hasKey_ == (now != nullptr))
        return;
    auto& center = platform::NotificationCenter::defaultCenter();
    const bool hadKey = hasKey_;
    if (keyWindow_)
        disconnect(keyWindow_, &QObject::destroyed, this, nullptr);
    keyWindow_ = now;
    hasKey_ = now != nullptr;
    // A key window that is destroyed takes the focus with it, and Qt does not always say so.
    if (now)
        connect(now, &QObject::destroyed, this, [this] {
            if (!QGuiApplication::focusWindow())
                focusChanged(nullptr);
        });
    if (hadKey)
        center.post(QLatin1String(NSWindowDidResignKeyNotification));
    if (now)
        center.post(QLatin1String(NSWindowDidBecomeKeyNotification));
}
