#include "platform/AtomicFile.h"

#include <QSaveFile>

#include <cerrno>

#include <unistd.h>

namespace platform {

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error,
                         const std::function<bool(QString*)>& beforeReplace)
{
    QSaveFile file(path);
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        file.cancelWriting();  // the new file is removed with `file`
        return false;
    };
    // Unbuffered, so that every write reaches the system at once and a refused one is seen here, not in
    // a flush that the commit does not look at.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        if (file.error() != QFileDevice::NoError)
            return fail(file.errorString());
        return fail(
            QStringLiteral("only %1 of %2 bytes could be written").arg(qMax<qint64>(written, 0)).arg(bytes.size()));
    }
    if (::fsync(file.handle()) != 0 && errno != EINVAL)
        return fail(qt_error_string(errno));
    if (file.size() != bytes.size())
        return fail(QStringLiteral("the new file holds %1 bytes instead of %2").arg(file.size()).arg(bytes.size()));
    if (beforeReplace) {
        QString reason;
        if (!beforeReplace(&reason))
            return fail(reason);
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace platform
