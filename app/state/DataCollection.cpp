#include "state/DataCollection.h"

#include <platform/Defaults.h>
#include <platform/KeyedArchive.h>
#include <platform/NotificationCenter.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace wm {

namespace {

const QString kLevelsKey = QStringLiteral("levels");
const QString kWelcomeKey = QStringLiteral("showWelcomeScrene");
constexpr int kClasses = course::classesPerMode;

// What loading had to do to a stored value to make it fit.
struct Repairs {
    bool damaged = false;   // something changed: a value brought into range, a missing one filled in
    bool replaced = false;  // a stored value was dropped or replaced: only the file kept aside keeps it
};

// A stored percentage brought into 0...100. One that is no number, or no finite one, is replaced by 0.
float repairedPercent(const QVariant& v, Repairs& repairs)
{
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        break;
    default:
        repairs.damaged = repairs.replaced = true;
        return 0.0f;
    }
    const double d = v.toDouble();
    if (!std::isfinite(d)) {
        repairs.damaged = repairs.replaced = true;
        return 0.0f;
    }
    if (d < 0.0 || d > 100.0) {
        repairs.damaged = true;
        return float(std::clamp(d, 0.0, 100.0));
    }
    return float(d) + 0.0f;  // no negative zero
}

// The root object of the archive stored under `key`: nothing when the key is missing, an invalid variant
// when the value is there but no archive can be read from it (then `unreadable` is set).
std::optional<QVariant> storedArchive(const QString& key, bool& unreadable)
{
    const auto stored = platform::Defaults::standard().object(key);
    if (!stored)
        return std::nullopt;
    std::optional<QVariant> root;
    if (stored->metaType().id() == QMetaType::QByteArray)
        root = platform::KeyedArchive::decode(stored->toByteArray());
    if (!root)
        unreadable = true;
    return root ? root : std::optional<QVariant>(QVariant());
}

}  // namespace

DataCollection& DataCollection::instance()
{
    static DataCollection store;
    return store;
}

const QStringList& DataCollection::modeNames()
{
    static const QStringList names{QStringLiteral("Easy"), QStringLiteral("Medium"), QStringLiteral("Hard")};
    return names;
}

QString DataCollection::modeNameForTag(int tag)
{
    const QStringList& modes = modeNames();
    return tag >= 1 && tag <= modes.size() ? modes.at(tag - 1) : QString();
}

void DataCollection::arrayAppend()
{
    levels.clear();
    for (const QString& mode : modeNames())
        levels.insert(mode, QList<float>(kClasses, 0.0f));
}

void DataCollection::load()
{
    Repairs repairs;
    // A value that holds no archive at all, or progress that is no dictionary, takes the learner's results
    // with it: the whole file is kept aside before anything is written over it. So is a file from which
    // any stored value had to be dropped or replaced (a newer version's, a hand edit's): the copy keeps
    // what this version cannot read.
    bool unreadableWelcome = false;
    bool unreadableLevels = false;

    const auto welcome = storedArchive(kWelcomeKey, unreadableWelcome);
    if (!welcome) {
        showWelcomeScrene = true;
    } else {
        switch (welcome->metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::LongLong:
        case QMetaType::Double:
            showWelcomeScrene = welcome->toDouble() != 0.0;
            break;
        default:
            repairs.damaged = repairs.replaced = true;
            showWelcomeScrene = true;
        }
    }

    const auto stored = storedArchive(kLevelsKey, unreadableLevels);
    if (!stored) {
        arrayAppend();
    } else if (stored->metaType().id() != QMetaType::QVariantMap) {
        unreadableLevels = true;
        arrayAppend();
    } else {
        const QVariantMap map = stored->toMap();
        levels.clear();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.value().metaType().id() != QMetaType::QVariantList) {
                repairs.damaged = repairs.replaced = true;
                continue;
            }
            const QVariantList values = it.value().toList();
            if (values.size() != kClasses)
                repairs.damaged = true;
            if (values.size() > kClasses)
                repairs.replaced = true;  // the values past the fifth are dropped
            QList<float> percents(kClasses, 0.0f);
            for (int i = 0; i < kClasses && i < values.size(); ++i)
                percents[i] = repairedPercent(values.at(i), repairs);
            levels.insert(it.key(), percents);
        }
        for (const QString& mode : modeNames()) {
            if (!levels.contains(mode)) {
                repairs.damaged = true;
                levels.insert(mode, QList<float>(kClasses, 0.0f));
            }
        }
    }

    if (unreadableWelcome || unreadableLevels || repairs.replaced) {
        auto& defaults = platform::Defaults::standard();
        defaults.moveFileAside();
        // Values that hold no archive go too, so that the next save, whatever it writes, does not carry
        // them on; repaired ones are written over by it.
        if (unreadableWelcome)
            defaults.remove(kWelcomeKey);
        if (unreadableLevels)
            defaults.remove(kLevelsKey);
        repairs.damaged = true;
    }
    if (repairs.damaged)
        qWarning().noquote() << "DataCollection: stored progress was damaged; unreadable values were reset";

    loaded_ = true;
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("startScene"));
}

void DataCollection::save()
{
    saveWithLevels(levels);
}

void DataCollection::saveWithLevels(const QMap<QString, QList<float>>& pending)
{
    if (!loaded_)
        return;
    QVariantMap map;
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        QVariantList values;
        for (float f : it.value())
            values.append(QVariant(f));
        map.insert(it.key(), values);
    }
    auto& store = platform::Defaults::standard();
    store.set(kLevelsKey, platform::KeyedArchive::encode(map));
    store.set(kWelcomeKey, platform::KeyedArchive::encode(QVariant(showWelcomeScrene)));
    store.synchronize();
}

}  // namespace wm
