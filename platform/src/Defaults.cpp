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

// Flushes a folder's list of names to disk: a name made in it survives a crash from then on.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The name under which the file at `path`, the one `file` describes, is already kept aside (by a start that
// ended between keeping it and replacing it); empty when it is not.
QString existingAsideName(const QString& path, const struct stat& file)
{
    if (!S_ISREG(file.st_mode) || file.st_nlink < 2)
        return {};
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QStringList names = QDir(folder).entryList({info.fileName() + QStringLiteral(".damaged-*")},
                                                     QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& name : names) {
        const QString aside = folder + u'/' + name;
        struct stat st {};
        if (::lstat(QFile::encodeName(aside).constData(), &st) == 0 && st.st_dev == file.st_dev &&
            st.st_ino == file.st_ino)
            return aside;
    }
    return {};
}

// Makes `aside` a new name for the file at `name` as it is, and leaves `name` as it is: a hard link for a
// file of the folder itself (the same bytes, rights and times), and for a link's target, or where the file
// system has no hard links, a copy of the bytes, on disk, name and all, before this returns.
bool keepCopy(const QByteArray& name, const QByteArray& aside, QString* error)
{
    struct stat link {};
    if (::lstat(name.constData(), &link) == 0 && S_ISREG(link.st_mode) &&
        ::link(name.constData(), aside.constData()) == 0)
        return true;
    const int in = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        *error = qt_error_string(errno);
        return false;
    }
    struct stat from {};
    if (::fstat(in, &from) != 0 || !S_ISREG(from.st_mode)) {
        ::close(in);
        *error = QStringLiteral("it is not a regular file");
        return false;
    }
    const int out = ::open(aside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        *error = qt_error_string(errno);
        ::close(in);
        return false;
    }
    bool copied = ::fchmod(out, from.st_mode & 0777) == 0;
    char buffer[1 << 16];
    while (copied) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            copied = n == 0;
            break;
        }
        copied = writeAll(out, buffer, n);
    }
    copied = copied && ::fsync(out) == 0;
    if (!copied)
        *error = qt_error_string(errno);
    copied = ::close(out) == 0 && copied;
    ::close(in);
    if (!copied) {
        if (error->isEmpty())
            *error = qt_error_string(errno);
        ::unlink(aside.constData());
        return false;
    }
    syncFolder(QFile::encodeName(QFileInfo(QFile::decodeName(aside)).absolutePath()));
    return true;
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

QString Defaults::asidePathLocked() const
{
    return path_ + QStringLiteral(".damaged-") +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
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
    const QString aside = asidePathLocked();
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

void Defaults::keepAsideAndRepair(const QVariantMap& repaired, const QString& what)
{
    QMutexLocker lock(&mutex_);
    if (!writeRefusal_.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Defaults: the settings file %1 holds values this version had to "
                                               "replace (%2); it is left as it is: %3")
                                    .arg(path_, what, writeRefusal_);
        return;
    }
    for (auto it = repaired.begin(); it != repaired.end(); ++it) {
        if (it.value().isValid())
            values_.insert(it.key(), it.value());
        else
            values_.remove(it.key());
        changed_.insert(it.key());
    }
    keepOffReason_.clear();
    if (!readRegularFileLocked()) {
        // No file to keep (or one that cannot be opened, and so is never written).
        scheduleSaveLocked();
        return;
    }
    replacedValues_ = what;
    synchronizeLocked();
}

// Keeps the file as it is now under a new name, before a save puts the new one in its place.
bool Defaults::keepFileAsideLocked(QString* reason)
{
    const QByteArray name = QFile::encodeName(path_);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 && errno == ENOENT) {
        replacedValues_.clear();  // gone meanwhile: nothing left to keep
        return true;
    }
    // A start that ended between keeping this very file and replacing it has kept it already.
    QString aside = existingAsideName(path_, st);
    const bool keptBefore = !aside.isEmpty();
    if (!keptBefore)
        aside = asidePathLocked();
    QString error;
    if (!keptBefore && !keepCopy(name, QFile::encodeName(aside), &error)) {
        *reason = QStringLiteral("it holds values this version had to replace (%1) and could not be kept as %2 (%3)")
                      .arg(replacedValues_, aside, error);
        return false;
    }
    qWarning().noquote()
        << QStringLiteral(
               "Defaults: the settings file %1 holds values this version had to replace (%2); it was kept as %3")
               .arg(path_, replacedValues_, aside);
    replacedValues_.clear();
    return true;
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
    // A file that holds values this version replaced is kept aside once the new one is ready, so that it
    // is there until the new one takes its place.
    std::function<bool(QString*)> keepAside;
    if (!replacedValues_.isEmpty())
        keepAside = [this](QString* reason) { return keepFileAsideLocked(reason); };
    if (!writeFileAtomically(path_, bytes, &error, keepAside)) {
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
