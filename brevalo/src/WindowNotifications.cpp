/*
 * Posts window notifications to the shared centre and reads the window back, using one key and a
 * QObject* on both sides.
 */
#include "WindowNotifications.h"

#include <QWidget>

namespace brevalo {

QWidget* windowOf(const platform::Notification& notification)
{
    // Null when the object is missing or no widget.
    return qobject_cast<QWidget*>(
        notification.value(QString::fromLatin1(kNotificationObjectKey)).value<QObject*>());
}

void postWindowNotification(const char* name, QWidget* window)
{
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(name),
        {{QString::fromLatin1(kNotificationObjectKey), QVariant::fromValue<QObject*>(window)}});
}

}  // namespace brevalo
