#pragma once

namespace platform {

// Routes SIGTERM, SIGINT and SIGHUP to QCoreApplication::quit() through the event loop, so that a
// terminated program runs the same aboutToQuit path as a normal quit. Call once, after the application
// object exists.
void installQuitOnSignals();

}  // namespace platform
