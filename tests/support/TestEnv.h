#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace testenv {

// The folder that holds this test process's XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME.
QString root();

// Code that a test runs in a child process of its own: register it at namespace scope with
// TESTENV_CHILD(name) { ... return exitCode; }, start it with runChild(). The child shares the parent's
// XDG folders and runs with a QApplication.
using ChildMain = std::function<int(const QStringList& args)>;
bool registerChild(const char* name, ChildMain fn);

struct ChildResult {
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};
// The child is killed (and counts as crashed) once timeoutMs times waitScale() have passed.
ChildResult runChild(const QString& name, const QStringList& args = {}, int timeoutMs = 30000);

// How many times longer a test waits for another process: WORDMERE_WAIT_SCALE (a whole number) when set,
// otherwise 3 in the sanitizer build, whose programs are several times slower, and 1 elsewhere.
int waitScale();

// A Unix socket bound at `path` (not listening), for a test that needs one where a file is expected;
// its descriptor, or -1 when it cannot be made (a path too long for a socket, say).
int bindSocketAt(const QString& path);

// Makes the calling process lose, for good, the rights by which root opens and changes any file
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and CAP_FOWNER): from then on file permissions bind it as they
// bind any user, so that a file of mode 0000 cannot be opened. For a child process only. True when the
// process holds none of these rights afterwards (a process that never held them included).
bool dropFileOverride();

// Runs the child's main if this process was started as a child; -1 otherwise.
int runChildIfAsked(int argc, char** argv);

}  // namespace testenv

#define TESTENV_CONCAT2(a, b) a##b
#define TESTENV_CONCAT(a, b) TESTENV_CONCAT2(a, b)
#define TESTENV_CHILD(name)                                                                                            \
    static int TESTENV_CONCAT(childMain_, name)(const QStringList& args);                                              \
    static const bool TESTENV_CONCAT(childReg_, name) =                                                                \
        testenv::registerChild(#name, TESTENV_CONCAT(childMain_, name));                                               \
    static int TESTENV_CONCAT(childMain_, name)([[maybe_unused]] const QStringList& args)
