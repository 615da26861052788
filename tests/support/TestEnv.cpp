/*
 * Lets a test program start itself again as a child that runs one registered function, and offers
 * helpers for sockets and file rights. runChild() launches the same executable with a marker
 * argument and a name; in the new process runChildIfAsked() recognises the marker and looks the
 * name up in the registry filled during static initialisation.
 */
#include "TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <map>
#include <string>

#include <linux/capability.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

namespace testenv {

namespace {

std::map<std::string, ChildMain>& registry()
{
    // A function-local static exists from its first use, so registrations from other source files
    // work whatever order their statics are initialised in.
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

int waitScale()
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("WORDMERE_WAIT_SCALE", &ok);
    // Text that is not a number, zero and negatives fall back to the build's default.
    if (ok && scale > 0)
        return scale;
    return WORDMERE_WAIT_SCALE_DEFAULT;
}

ChildResult runChild(const QString& name, const QStringList& args, int timeoutMs)
{
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(QStringList{QStringLiteral("--testenv-child"), name} + args);
    process.start();
    ChildResult result;
    // 30000 ms at a scale of 3 waits 90 seconds. The second wait lets the killed process end
    // before its output is read. A child that cannot be started also lands here and counts as
    // crashed.
    if (!process.waitForFinished(timeoutMs * waitScale())) {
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

int bindSocketAt(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // The `>=` keeps one byte for the terminating zero, so a long path is refused rather than
    // truncated.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return -1;
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool dropFileOverride()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    // Capabilities are spread over 32-bit words: number 1 is bit 1 of word 0, mask 2. Clearing the
    // permitted set as well prevents the process from raising the right again.
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        const __u32 bit = 1u << (cap % 32);
        data[cap / 32].effective &= ~bit;
        data[cap / 32].permitted &= ~bit;
        data[cap / 32].inheritable &= ~bit;
    }
    if (::syscall(SYS_capset, &header, data) != 0)
        return false;
    // Reads the sets back, so that the result rests on what the kernel now reports.
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        if (data[cap / 32].effective & (1u << (cap % 32)))
            return false;
    }
    return true;
}

}  // namespace testenv
