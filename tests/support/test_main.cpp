// The main of every test program: a QApplication on the offscreen platform, with the XDG folders in a
// fresh temporary folder so that no test sees the machine's settings or another test's files.
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

// Sanitizer defaults for every test program (ignored in builds without sanitizers). Leaks are checked,
// past the system libraries' own that the one suppression list names.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=\"" WORDMERE_LSAN_SUPPRESSIONS "\"";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    const bool isChild = argc >= 3 && std::string(argv[1]) == "--testenv-child";
    std::unique_ptr<QTemporaryDir> tmp;
    if (!isChild) {
        tmp = std::make_unique<QTemporaryDir>();
        qputenv("WORDMERE_TEST_ROOT", tmp->path().toUtf8());
    }
    const QString root = qEnvironmentVariable("WORDMERE_TEST_ROOT");
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString dir = root + u'/' + QString::fromLatin1(var).toLower();
        QDir().mkpath(dir);
        qputenv(var, dir.toUtf8());
    }

    const QString runtime = root + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wordmere"));

    const int childResult = testenv::runChildIfAsked(argc, argv);
    if (childResult >= 0)
        return childResult;

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
