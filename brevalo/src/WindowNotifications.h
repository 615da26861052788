#pragma once

#include <platform/NotificationCenter.h>

class QWidget;

namespace brevalo {

// The window notifications of the shared centre under the platform's names. The window a notification
// is about travels in the user info under "object" (a QObject*).
inline constexpr char kWindowDidBecomeKeyNotification[] = "NSWindowDidBecomeKeyNotification";
inline constexpr char kWindowDidResignKeyNotification[] = "NSWindowDidResignKeyNotification";
inline constexpr char kWindowWillCloseNotification[] = "NSWindowWillCloseNotification";
inline constexpr char kNotificationObjectKey[] = "object";

[[nodiscard]] QWidget* windowOf(const platform::Notification& notification);
void postWindowNotification(const char* name, QWidget* window);

}  // namespace brevalo
