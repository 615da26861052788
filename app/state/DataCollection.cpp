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

// What loading had to do to the stored values to make them fit.
struct Repairs {
    bool damaged = false;  // something changed: a value brought into range, a missing one filled in
    QStringList replaced;  // each value dropped or replaced, in words: only the file kept aside keeps it
};

// "class 2", "classes 1 and 3", "classes 1, 2 and 4".
QString classList(const QList<int>& numbers)
{
    QStringList names;
    for (int n : numbers)
        names.append(QString::number(n));
    if (names.size() == 1)
        return QStringLiteral("class ") + names.first();
    const QString last = names.takeLast();
    return QStringLiteral("classes %1 and %2").arg(names.join(QStringLiteral(", ")), last);
}

// One mode's stored percentages, each brought into 0...100. One that is no number, or no finite one, is
// replaced by 0, and the words for it go to `repairs`.
QList<float> repairedPercents(const QString& mode, const QVariantList& values, Repairs& repairs)
{
    QList<float> percents(kClasses, 0.0f);
    QList<int> noNumbers;
    QList<int> notFinite;
    for (int i = 0; i < kClasses && i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        switch (v.metaType().id()) {
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::Bool:
            break;
        default:
            noNumbers.append(i + 1);
            continue;
        }
        const double d = v.toDouble();
        if (!std::isfinite(d)) {
            notFinite.append(i + 1);
        } else if (d < 0.0 || d > 100.0) {
            repairs.damaged = true;
            percents[i] = float(std::clamp(d, 0.0, 100.0));
        } else {
            percents[i] = float(d) + 0.0f;  // no negative zero
        }
    }
    if (!noNumbers.isEmpty()) {
        repairs.replaced.append(
            noNumbers.size() == 1
                ? QStringLiteral("%1's result for %2 is not a number").arg(mode, classList(noNumbers))
                : QStringLiteral("%1's results for %2 are not numbers").arg(mode, classList(noNumbers)));
    }
    if (!notFinite.isEmpty()) {
        repairs.replaced.append(
            notFinite.size() == 1
                ? QStringLiteral("%1's result for %2 is not a finite number").arg(mode, classList(notFinite))
                : QStringLiteral("%1's results for %2 are not finite numbers").arg(mode, classList(notFinite)));
    }
    if (values.size() != kClasses)
        repairs.damaged = true;
    if (values.size() > kClasses) {  // the values past the fifth are dropped
        repairs.replaced.append(
            QStringLiteral("%1 holds %2 results for its %3 classes").arg(mode).arg(values.size()).arg(kClasses));
    }
    if (!noNumbers.isEmpty() || !notFinite.isEmpty())
        repairs.damaged = true;
    return percents;
}

QByteArray encodedLevels(const QMap<QString, QList<float>>& levels)
{
    QVariantMap map;
    for (auto it = levels.begin(); it != levels.end(); ++it) {
        QVariantList values;
        for (float f : it.value())
            values.append(QVariant(f));
        map.insert(it.key(), values);
    }
    return platform::KeyedArchive::encode(map);
}

QByteArray encodedWelcome(bool show)
{
    return platform::KeyedArchive::encode(QVariant(show));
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
    // with it: the whole file is kept aside, and the value leaves the file. So is a file from which any
    // stored value had to be dropped or replaced (a newer version's, a hand edit's): the copy keeps what
    // this version cannot read, and the file takes the repaired value at once, so that no later save
    // writes the old one back.
    bool unreadableWelcome = false;
    bool unreadableLevels = false;

    const auto welcome = storedArchive(kWelcomeKey, unreadableWelcome);
    if (!welcome) {
        showWelcomeScrene = true;
    } else if (unreadableWelcome) {
        repairs.replaced.append(QStringLiteral("the welcome option cannot be decoded"));
        showWelcomeScrene = true;
    } else {
        switch (welcome->metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::LongLong:
        case QMetaType::Double:
            showWelcomeScrene = welcome->toDouble() != 0.0;
            break;
        default:
            repairs.damaged = true;
            repairs.replaced.append(QStringLiteral("the welcome option is not a flag"));
            showWelcomeScrene = true;
        }
    }
    const bool welcomeReplaced = !repairs.replaced.isEmpty();
    const qsizetype replacedBeforeLevels = repairs.replaced.size();

    const auto stored = storedArchive(kLevelsKey, unreadableLevels);
    if (!stored) {
        arrayAppend();
    } else if (unreadableLevels) {
        repairs.replaced.append(QStringLiteral("the progress cannot be decoded"));
        arrayAppend();
    } else if (stored->metaType().id() != QMetaType::QVariantMap) {
        unreadableLevels = true;
        repairs.replaced.append(QStringLiteral("the progress is not a dictionary of modes"));
        arrayAppend();
    } else {
        const QVariantMap map = stored->toMap();
        levels.clear();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.value().metaType().id() != QMetaType::QVariantList) {
                repairs.damaged = true;
                repairs.replaced.append(QStringLiteral("%1's results are not a list").arg(it.key()));
                continue;
            }
            levels.insert(it.key(), repairedPercents(it.key(), it.value().toList(), repairs));
        }
        for (const QString& mode : modeNames()) {
            if (!levels.contains(mode)) {
                repairs.damaged = true;
                levels.insert(mode, QList<float>(kClasses, 0.0f));
            }
        }
    }
    const bool levelsReplaced = repairs.replaced.size() > replacedBeforeLevels;

    if (!repairs.replaced.isEmpty()) {
        // What loading made of each value it had to replace; one that holds no archive goes.
        QVariantMap repaired;
        if (welcomeReplaced)
            repaired.insert(kWelcomeKey, unreadableWelcome ? QVariant() : QVariant(encodedWelcome(showWelcomeScrene)));
        if (levelsReplaced)
            repaired.insert(kLevelsKey, unreadableLevels ? QVariant() : QVariant(encodedLevels(levels)));
        platform::Defaults::standard().keepAsideAndRepair(repaired, repairs.replaced.join(QStringLiteral("; ")));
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
    auto& store = platform::Defaults::standard();
    store.set(kLevelsKey, encodedLevels(pending));
    store.set(kWelcomeKey, encodedWelcome(showWelcomeScrene));
    store.synchronize();
}

}  // namespace wm
