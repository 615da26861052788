/*
 * Keeps a local usage log: custom events become lines of JSON in one file, and fatal signals leave
 * a short note in another. `start` must come first, because it sets both paths, opens the note
 * file and installs the signal handler; until then events are dropped and both paths are empty.
 * The mutex guards the shared state for the ordinary methods, while the handler takes no lock and
 * reads only the descriptor that `start` opened.
 */
#include "tallyvane/UsageReporter.h"

#include "VQAnalyticsCoreDataManager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

namespace {

std::mutex reporterMutex;
bool started = false;
QString eventsPath;
QString notePath;
int noteFd = -1;  // opened at start, so that the signal handler only writes

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

void writeAll(int fd, const char* text)
{
    size_t left = strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= size_t(n);
    }
}

// Async-signal-safe: only write(2), fsync(2), signal(2) and raise(3).
void onFatalSignal(int signalNumber)
{
    if (noteFd >= 0) {
        // The digits are filled in from the end of the buffer, as `snprintf` is not
        // async-signal-safe. For signal 11, '1' goes to index 14 and then to 13, and `number + 13`
        // reads "11".
        char number[16];
        int i = int(sizeof number) - 1;
        number[i] = '\0';
        int value = signalNumber;
        do {
            number[--i] = char('0' + value % 10);
            value /= 10;
        } while (value > 0 && i > 0);
        writeAll(noteFd, "fatal signal ");
        writeAll(noteFd, number + i);
        writeAll(noteFd, "\n");
        ::fsync(noteFd);
    }
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

}  // namespace

void UsageReporter::start(const QString& folder)
{
    std::lock_guard lock(reporterMutex);
    // Only the first call counts; a later one changes nothing, even with another folder.
    if (started)
        return;
    started = true;
    const QString dir = folder.isEmpty()
                            ? QFileInfo(VQAnalyticsCoreDataManager::sharedManager().dbFilePath()).absolutePath() +
                                  QStringLiteral("/reporter")
                            : folder;
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    eventsPath = dir + QStringLiteral("/events.log");
    notePath = dir + QStringLiteral("/crash-note.txt");
    noteFd = ::open(QFile::encodeName(notePath).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    struct sigaction action {};
    action.sa_handler = &onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    // The handlers go in last, so that a signal finds `noteFd` already set.
    for (int signalNumber : fatalSignals)
        sigaction(signalNumber, &action, nullptr);
}

bool UsageReporter::isStarted()
{
    std::lock_guard lock(reporterMutex);
    return started;
}

void UsageReporter::logCustomEvent(const QString& name, const std::optional<QVariantMap>& attributes)
{
    std::lock_guard lock(reporterMutex);
    if (!started)
        return;
    QFile file(eventsPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QJsonObject line{{QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                     {QStringLiteral("name"), name}};
    if (attributes)
        line.insert(QStringLiteral("attributes"), QJsonObject::fromVariantMap(*attributes));
    // Compact JSON holds no raw line break, so one line of the file is one event. The mutex is
    // held from open to write, which keeps the lines of different threads apart.
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

QString UsageReporter::eventsFilePath()
{
    std::lock_guard lock(reporterMutex);
    return eventsPath;
}

QString UsageReporter::crashNoteFilePath()
{
    std::lock_guard lock(reporterMutex);
    return notePath;
}
