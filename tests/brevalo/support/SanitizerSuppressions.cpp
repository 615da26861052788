// The media stack's own libraries (GLib, PulseAudio, GStreamer) keep process-lifetime allocations that
// LeakSanitizer reports at exit; they are not ours to free. Read only in sanitizer builds.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libpulse.so\n"
           "leak:libpulsecommon\n"
           "leak:libgst\n";
}
