#include "TestEnv.h"

#include <QCoreApplication>
#include <QProcess>

#include <map>
#include <string>

namespace testenv {

namespace {

std::map<std::string, ChildMain>& registry()
{
    static std::map<std::string, ChildMain> children;
    return children;
}

}  // namespace

QString root()
{
    return qEnvironmentVariable("WORDMERE_TEST_ROOT");
}

bool registerChild(const char* name, ChildMain fn)
{
    registry()[name] = std::move(fn);
    return true;
}

ChildResult runChild(const QString& name, const QStringList& args, int timeoutMs)
{
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(QStringList{QStringLiteral("--testenv-child"), name} + args);
    process.start();
    ChildResult result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.crashed = true;
    }
    result.exitCode = process.exitCode();
    result.crashed = result.crashed || process.exitStatus() == QProcess::CrashExit;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

int runChildIfAsked(int argc, char** argv)
{
    if (argc < 3 || std::string(argv[1]) != "--testenv-child")
        return -1;
    auto it = registry().find(argv[2]);
    if (it == registry().end())
        return 127;
    QStringList args;
    for (int i = 3; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return it->second(args);
}

}  // namespace testenv
