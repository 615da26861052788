#include "platform/Defaults.h"

#include "BinaryPlistReader.h"
#include "platform/AtomicFile.h"
#include "platform/PlistValue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The settings file is small; anything larger, or that decodes into more text and data than this, is
// treated as damaged.
constexpr qsizetype kMaxFileBytes = 8 << 20;
constexpr qint64 kMaxValueBytes = 8 << 20;
// How long a change waits before it is written.
constexpr int kSaveDelayMs = 1000;

bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isIntegral(const QVariant& v)
{
    return isNumber(v) && v.metaType().id() != QMetaType::Float && v.metaType().id() != QMetaType::Double;
}

std::optional<double> numericText(const QString& text)
{
    bool ok = false;
    const double d = QStringView(text).trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

qint64 truncateToInteger(double d)
{
    if (!std::isfinite(d))
        return 0;
    if (d >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

}  // namespace

QString Defaults::standardFilePath()
{
    const QString name = QCoreApplication::applicationName();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + name + u'/' + name +
           QStringLiteral(".plist");
}

namespace {

QString& standardWriteRefusal()
{
    static QString reason;
    return reason;
}

}  // namespace

void Defaults::refuseStandardWrites(const QString& reason)
{
    standardWriteRefusal() = reason;
}

Defaults& Defaults::standard()
{
    static Defaults* store = [] {
        auto* d = new Defaults(standardFilePath(), standardWriteRefusal());
        if (auto* app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [d] { d->synchronize(); });
        }
        // Also when the application object goes away without an event loop having quit.
        qAddPostRoutine([] { standard().synchronize(); });
        return d;
    }();
    return *store;
}

Defaults::Defaults(const QString& filePath, const QString& writeRefusal) : path_(filePath), writeRefusal_(writeRefusal)
{
    if (writeRefusal_.isEmpty())
        QDir().mkpath(QFileInfo(path_).absolutePath());
    // Deferred saves run on the event loop of the GUI thread, whoever created the store.
    if (auto* app = QCoreApplication::instance()) {
        saver_ = std::make_unique<QObject>();
        if (app->thread() != QThread::currentThread())
            saver_->moveToThread(app->thread());
    }
    QMutexLocker lock(&mutex_);
    readFileLocked();
}

Defaults::~Defaults()
{
    {
        QMutexLocker lock(&mutex_);
        synchronizeLocked();
    }
    if (saver_ && saver_->thread() != QThread::currentThread())
        saver_.release()->deleteLater();
}

std::optional<QVariant> Defaults::object(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    const auto it = values_.constFind(key);
    if (it == values_.constEnd())
        return std::nullopt;
    return it.value();
}

void Defaults::set(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&mutex_);
    if (!value.isValid())
        values_.remove(key);
    else
        values_.insert(key, value);
    changed_.insert(key);
    scheduleSaveLocked();
}

void Defaults::remove(const QString& key)
{
    QMutexLocker lock(&mutex_);
    values_.remove(key);
    changed_.insert(key);
    scheduleSaveLocked();
}

QVariantMap Defaults::dictionaryRepresentation() const
{
    QMutexLocker lock(&mutex_);
    return values_;
}

bool Defaults::synchronize()
{
    QMutexLocker lock(&mutex_);
    return synchronizeLocked();
}

bool Defaults::synchronizeLocked()
{
    savePending_ = false;
    readFileLocked();
    if (changed_.isEmpty())
        return true;
    return writeFileLocked();
}

void Defaults::scheduleSaveLocked()
{
    if (savePending_ || !saver_)
        return;
    savePending_ = true;
    // The write waits a moment: changes made together are saved at once, and a save (it flushes the
    // file to disk) does not hold up what the event loop has to do first, such as painting a new window.
    QObject* saver = saver_.get();
    QMetaObject::invokeMethod(
        saver, [this, saver] { QTimer::singleShot(kSaveDelayMs, saver, [this] { synchronize(); }); },
        Qt::QueuedConnection);
}

// Reads what is on disk and lays the changes not yet saved over it. A file that cannot be read is moved
// aside before anything can be written over it; one that cannot even be opened is left alone and kept
// from being written.
void Defaults::readFileLocked()
{
    keepOffReason_.clear();
    const auto bytes = readRegularFileLocked();
    if (!bytes)
        return;
    const auto value = readSettings(*bytes);
    if (value) {
        QVariantMap onDisk = *value;
        for (const QString& key : std::as_const(changed_)) {
            const auto it = values_.constFind(key);
            if (it == values_.constEnd())
                onDisk.remove(key);
            else
                onDisk.insert(key, it.value());
        }
        values_ = onDisk;
        return;
    }
    // Keep what is in memory (read while the file was sound) and put the file aside.
    moveAsideLocked();
}

// The file's bytes; nothing when there is no file yet, or when it cannot be opened (then `keepOffReason_`
// says why). Only a regular file is read: a pipe or a device could block the start for good, and a link
// that leads nowhere would make the first save create a file wherever it points.
std::optional<QByteArray> Defaults::readRegularFileLocked()
{
    const QByteArray name = QFile::encodeName(path_);
    struct stat link {};
    if (::lstat(name.constData(), &link) != 0) {
        if (errno != ENOENT)
            keepOffReason_ = QStringLiteral("it cannot be read (%1)").arg(qt_error_string(errno));
        return std::nullopt;
    }
    struct stat target {};
    if (::stat(name.constData(), &target) != 0) {
        keepOffReason_ = errno == ENOENT && S_ISLNK(link.st_mode)
                             ? QStringLiteral("it is a link to a file that does not exist")
                             : QStringLiteral("it cannot be read (%1)").arg(qt_error_string(errno));
        return std::nullopt;
    }
    if (!S_ISREG(target.st_mode)) {
        keepOffReason_ = S_ISDIR(target.st_mode) ? QStringLiteral("it is a folder, not a file")
                                                 : QStringLiteral("it is not a regular file");
        return std::nullopt;
    }
    // Opened without waiting, and looked at again once open, in case something else took its place.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        keepOffReason_ = QStringLiteral("it cannot be read (%1)").arg(qt_error_string(errno));
        return std::nullopt;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        keepOffReason_ = QStringLiteral("it is not a regular file");
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        keepOffReason_ = QStringLiteral("it cannot be read (%1)").arg(file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        keepOffReason_ = QStringLiteral("it cannot be read (%1)").arg(file.errorString());
        return std::nullopt;
    }
    return bytes;
}

// Moves the file aside as "<file>.damaged-<UTC time>", a symbolic link itself (its target is never
// written), with one console line naming both paths. A file that cannot be moved is kept from being
// written.
void Defaults::moveAsideLocked()
{
    if (!writeRefusal_.isEmpty()) {
        qWarning().noquote() << QStringLiteral(
                                    "Defaults: the settings file %1 could not be read; it is left as it is: %2")
                                    .arg(path_, writeRefusal_);
        return;
    }
    const QString aside = path_ + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
    if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(aside).constData()) == 0) {
        qWarning().noquote()
            << QStringLiteral("Defaults: the settings file %1 could not be read; it was moved to %2").arg(path_, aside);
        return;
    }
    const QString reason = qt_error_string(errno);
    keepOffReason_ = QStringLiteral("it could not be read nor moved aside (%1)").arg(reason);
    qWarning().noquote()
        << QStringLiteral("Defaults: the settings file %1 could not be read nor moved to %2 (%3); it is left as it is")
               .arg(path_, aside, reason);
}

void Defaults::moveFileAside()
{
    QMutexLocker lock(&mutex_);
    keepOffReason_.clear();
    if (readRegularFileLocked())
        moveAsideLocked();
}

void Defaults::setSaveFailureHandler(std::function<void(const QString&, const QString&)> handler)
{
    QMutexLocker lock(&mutex_);
    saveFailureHandler_ = std::move(handler);
}

bool Defaults::writeFileLocked()
{
    if (!writeRefusal_.isEmpty()) {
        reportSaveFailure(writeRefusal_);
        return false;
    }
    if (!keepOffReason_.isEmpty()) {
        reportSaveFailure(keepOffReason_);
        return false;
    }
    const QByteArray bytes = plist::toBinary(values_);
    if (bytes.isEmpty()) {
        reportSaveFailure(QStringLiteral("a value cannot be stored in a property list"));
        return false;
    }
    QString error;
    if (!writeFileAtomically(path_, bytes, &error)) {
        reportSaveFailure(error);
        return false;
    }
    changed_.clear();
    return true;
}

void Defaults::reportSaveFailure(const QString& reason) const
{
    qWarning().noquote() << QStringLiteral("Defaults: could not save the settings file %1: %2").arg(path_, reason);
    if (saveFailureHandler_)
        saveFailureHandler_(path_, reason);
}

std::optional<QVariantMap> Defaults::readSettings(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxFileBytes)
        return std::nullopt;
    std::optional<QVariant> value;
    if (bytes.startsWith("bplist00")) {
        plist::ReadLimits limits;
        limits.maxValueBytes = kMaxValueBytes;
        value = plist::readBinary(bytes, limits);
    } else {
        value = plist::parse(bytes, kMaxFileBytes);
    }
    if (!value || value->metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

bool Defaults::toBool(const std::optional<QVariant>& value)
{
    if (!value)
        return false;
    const QVariant& v = *value;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return isIntegral(v) ? v.toLongLong() != 0 : v.toDouble() != 0.0;
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(u"yes", Qt::CaseInsensitive) == 0 || t.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        const auto n = numericText(t);
        return n && *n != 0.0;
    }
    return false;
}

qint64 Defaults::toInteger(const std::optional<QVariant>& value)
{
    if (!value)
        return 0;
    const QVariant& v = *value;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (isIntegral(v))
        return v.toLongLong();
    if (isNumber(v))
        return truncateToInteger(v.toDouble());
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        bool ok = false;
        const qint64 i = t.toLongLong(&ok);
        if (ok)
            return i;
        const auto n = numericText(t);
        return n ? truncateToInteger(*n) : 0;
    }
    return 0;
}

double Defaults::toDouble(const std::optional<QVariant>& value)
{
    if (!value)
        return 0.0;
    const QVariant& v = *value;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (isIntegral(v))
        return double(v.toLongLong());
    if (isNumber(v))
        return v.toDouble();
    if (v.metaType().id() == QMetaType::QString)
        return numericText(v.toString()).value_or(0.0);
    return 0.0;
}

QString Defaults::toText(const std::optional<QVariant>& value)
{
    if (!value)
        return {};
    const QVariant& v = *value;
    if (v.metaType().id() == QMetaType::QString)
        return v.toString();
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isIntegral(v))
        return QString::number(v.toLongLong());
    if (isNumber(v))
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    return {};
}

}  // namespace platform
