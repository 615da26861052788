// Third-party media libraries keep some memory until exit (the PulseAudio client, GLib and GStreamer
// caches); the leak checker is told to look past them and still checks everything else.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so\n"
           "leak:libpulsecommon\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgstreamer-1.0.so\n";
}
