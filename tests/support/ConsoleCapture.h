/*
 * Installs a static function as Qt's process-wide message handler and puts the previous one back
 * on destruction. Qt accepts only a plain function pointer there, so the function finds the
 * capture through a static pointer, which has room for one object: captures must not overlap. The
 * mutex lets other threads log while a test reads.
 */
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

// Collects the console lines written through Qt's message handler while it lives.
class ConsoleCapture {
public:
    ConsoleCapture()
    {
        previous_ = qInstallMessageHandler(&ConsoleCapture::handler);
        instance() = this;
    }
    ~ConsoleCapture()
    {
        qInstallMessageHandler(previous_);
        instance() = nullptr;
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    [[nodiscard]] QStringList lines() const
    {
        QMutexLocker lock(&mutex_);
        return lines_;
    }
    // Counts whole lines equal to `line`, not lines containing it.
    [[nodiscard]] int count(const QString& line) const { return int(lines().count(line)); }

private:
    static ConsoleCapture*& instance()
    {
        static ConsoleCapture* current = nullptr;
        return current;
    }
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

}  // namespace testsupport
