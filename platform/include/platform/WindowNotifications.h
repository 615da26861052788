#pragma once

#include <platform/NotificationCenter.h>

class QObject;
class QWidget;

namespace platform {

// The platform's window and application notifications, posted on the default centre. The window a window
// notification is about travels in the user info under kNotificationObjectKey (a QWidget* or QWindow*); a poster that
// cannot say which window leaves it out.
inline constexpr char NSWindowDidBecomeKeyNotification[] = "NSWindowDidBecomeKeyNotification";
inline constexpr char NSWindowDidResignKeyNotification[] = "NSWindowDidResignKeyNotification";
inline constexpr char NSWindowWillCloseNotification[] = "NSWindowWillCloseNotification";
inline constexpr char NSWindowDidMiniaturizeNotification[] = "NSWindowDidMiniaturizeNotification";
inline constexpr char NSWindowDidDeminiaturizeNotification[] = "NSWindowDidDeminiaturizeNotification";
inline constexpr char NSApplicationDidBecomeActiveNotification[] = "NSApplicationDidBecomeActiveNotification";
inline constexpr char NSApplicationDidResignActiveNotification[] = "NSApplicationDidResignActiveNotification";
inline constexpr char NSApplicationWillTerminateNotification[] = "NSApplicationWillTerminateNotification";

// From now on posts, for every window of the program: did become / did resign key as the focus moves (focus
// leaving every window, or the key window going away, is a resign), will close on a top-level widget's
// close event, did miniaturize / did deminiaturize on its window state changes; and for the application:
// did become / did resign active with the application state, will terminate at quit. Call on the GUI
// thread once the application object exists; later calls do nothing.
void installWindowNotifications();

// The top-level widget a notification is about, or nullptr when it does not say.
[[nodiscard]] QWidget* windowOf(const Notification& notification);

// Posts `name` on the default centre about `window` (a QWidget* or QWindow*; nullptr says no window).
void postWindowNotification(const char* name, QObject* window);

}  // namespace platform
