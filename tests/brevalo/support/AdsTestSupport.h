#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QMutex>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <functional>

namespace adstest {

// An http URL on 127.0.0.1 where nothing listens: connections are refused.
inline QUrl refusedUrl(const QString& path = QStringLiteral("/"))
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
}

// Runs the event loop until `done` holds or the time is up.
inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs the event loop for a while, for checks that something does not happen.
inline void spinFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Collects the console lines written through Qt's message handler while it lives.
class ConsoleCapture {
public:
    ConsoleCapture() { previous_ = qInstallMessageHandler(&ConsoleCapture::handler); instance() = this; }
    ~ConsoleCapture() { qInstallMessageHandler(previous_); instance() = nullptr; }
    [[nodiscard]] QStringList lines() const { QMutexLocker lock(&mutex_); return lines_; }
    [[nodiscard]] int count(const QString& line) const { return int(lines().count(line)); }

private:
    static ConsoleCapture*& instance() { static ConsoleCapture* current = nullptr; return current; }
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (ConsoleCapture* self = instance()) {
            QMutexLocker lock(&self->mutex_);
            self->lines_.append(message);
        }
    }
    QtMessageHandler previous_ = nullptr;
    mutable QMutex mutex_;
    QStringList lines_;
};

}  // namespace adstest
