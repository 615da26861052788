#pragma once

#include <platform/NotificationCenter.h>

class QWidget;

namespace brevalo {

// The window notifications of the shared centre under the platform's names. The window a notification
// is about travels in the user info under "object" (a QWidget* or QWindow*); a poster that does not say
// which window leaves it out.
inline constexpr char kWindowDidBecomeKeyNotification[] = "NSWindowDidBecomeKeyNotification";
inline constexpr char kWindowDidResignKeyNotification[] = "NSWindowDidResignKeyNotification";
inline constexpr char kWindowWillCloseNotification[] = "NSWindowWillCloseNotification";
inline constexpr char kNotificationObjectKey[] = "object";

// The top-level widget a notification is about, or nullptr when it does not say.
[[nodiscard]] QWidget* windowOf(const platform::Notification& notification);
void postWindowNotification(const char* name, QWidget* window);

// Posts the three notifications for every window of the program from now on, unless someone in the
// process posts them already (the application property "platform.postsWindowNotifications" says so).
void installWindowNotifier();

}  // namespace brevalo
