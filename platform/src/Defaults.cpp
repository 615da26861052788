#include "platform/Defaults.h"

#include "platform/PlistValue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <cmath>
#include <limits>

namespace platform {

namespace {

bool readPlist(QIODevice& device, QSettings::SettingsMap& map)
{
    const QByteArray bytes = device.readAll();
    if (bytes.isEmpty())
        return true;
    const auto value = plist::parseBinary(bytes);
    if (!value || value->metaType().id() != QMetaType::QVariantMap) {
        qWarning("Defaults: the settings file is not a readable property list; starting empty");
        return true;
    }
    const QVariantMap root = value->toMap();
    for (auto it = root.begin(); it != root.end(); ++it)
        map.insert(it.key(), it.value());
    return true;
}

bool writePlist(QIODevice& device, const QSettings::SettingsMap& map)
{
    QVariantMap root;
    for (auto it = map.begin(); it != map.end(); ++it)
        root.insert(it.key(), it.value());
    const QByteArray bytes = plist::toBinary(root);
    if (bytes.isEmpty())
        return false;
    return device.write(bytes) == bytes.size();
}

QSettings::Format plistFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("plist"), readPlist, writePlist);
    return format;
}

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

Defaults& Defaults::standard()
{
    static Defaults* store = [] {
        const QString name = QCoreApplication::applicationName();
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + name;
        auto* d = new Defaults(dir + u'/' + name + QStringLiteral(".plist"));
        if (auto* app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [d] { d->synchronize(); });
        }
        // Also when the application object goes away without an event loop having quit.
        qAddPostRoutine([] { standard().synchronize(); });
        return d;
    }();
    return *store;
}

Defaults::Defaults(const QString& filePath) : path_(filePath)
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    settings_ = std::make_unique<QSettings>(path_, plistFormat());
    settings_->setFallbacksEnabled(false);
    // Deferred saves run on the event loop of the GUI thread, whoever created the store.
    if (auto* app = QCoreApplication::instance(); app && settings_->thread() != app->thread())
        settings_->moveToThread(app->thread());
}

Defaults::~Defaults()
{
    QMutexLocker lock(&mutex_);
    settings_->sync();
}

std::optional<QVariant> Defaults::object(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    const QVariant v = settings_->value(key);
    if (!v.isValid())
        return std::nullopt;
    return v;
}

void Defaults::set(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&mutex_);
    if (!value.isValid())
        settings_->remove(key);
    else
        settings_->setValue(key, value);
}

void Defaults::remove(const QString& key)
{
    QMutexLocker lock(&mutex_);
    settings_->remove(key);
}

QVariantMap Defaults::dictionaryRepresentation() const
{
    QMutexLocker lock(&mutex_);
    QVariantMap out;
    for (const QString& key : settings_->allKeys())
        out.insert(key, settings_->value(key));
    return out;
}

bool Defaults::synchronize()
{
    QMutexLocker lock(&mutex_);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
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
