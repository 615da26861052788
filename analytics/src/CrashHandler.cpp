/*
 * Records why the process is terminating, then lets it die. The terminate handler joins a
 * description of the current exception with the call stack, files that text under the current
 * session's id in the defaults, and forces it to disk. Control then passes to the handler that was
 * installed before it, with abort as the last resort.
 */
#include "VQSessionManager.h"
#include "tallyvane/VQAnalyticsCollector.h"

#include <platform/Defaults.h>

#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace tallyvane::detail {
std::terminate_handler& previousTerminateHandler();
}

namespace {

// The exception's description: its type and message.
QString describeCurrentException()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return QStringLiteral("terminate called without an active exception");
    // Rethrowing is how the object behind an exception_ptr is reached. typeid on the reference
    // gives the dynamic type, so std::runtime_error("x") typically reads "St13runtime_error: x".
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        return QStringLiteral("%1: %2").arg(QString::fromLatin1(typeid(e).name()), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

// The call stack as a list description: "(\n    frame,\n    frame\n)".
QString describeCallStack()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("    \"%1\"").arg(symbols ? QString::fromLocal8Bit(symbols[i]) : QString());
    // backtrace_symbols returns one allocated block that also holds the strings, so only the array
    // is freed. A null result is fine here too.
    free(symbols);
    return QStringLiteral("(\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n)");
}

}  // namespace

extern "C" void kq_catch_unhandled_exception()
{
    static std::atomic<bool> entered{false};
    // Only the first entry records. A second thread, or a failure while recording, goes straight
    // to the exit path below.
    if (!entered.exchange(true)) {
        const QString text = describeCurrentException() + describeCallStack();
        const QString session = VQSessionManager::sharedManager().currentSession();
        platform::Defaults& defaults = platform::Defaults::standard();
        defaults.set(QLatin1String(kKQCrashLogKey), QVariantMap{{session, text}});
        defaults.synchronize();  // the process ends next: the text must be on disk now
    }
    std::terminate_handler previous = tallyvane::detail::previousTerminateHandler();
    // Calling this function again as its own predecessor would recurse without end.
    if (previous && previous != &kq_catch_unhandled_exception)
        previous();
    // A terminate handler must not return, so this covers a missing predecessor and one that comes
    // back.
    std::abort();
}
