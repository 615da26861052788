#pragma once

#include <QUrl>

namespace platform {

// Which URLs our libraries may fetch: https with a host and no user info, or plain http to a loopback
// address (127.0.0.0/8, ::1, "localhost"), whose traffic never leaves the machine (tests).
[[nodiscard]] bool isFetchAllowed(const QUrl& url);
[[nodiscard]] bool isLoopbackHost(const QString& host);

}  // namespace platform
