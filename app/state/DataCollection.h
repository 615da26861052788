#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace wm {

// The course's shape, the same in every mode.
namespace course {
// The classes of a mode, numbered from 1.
inline constexpr int classesPerMode = 5;
// The percentage of right answers that passes a class and opens the next one.
inline constexpr float passMark = 75.0f;
}  // namespace course

// The learner's progress: the best percentage of every class of every mode, and whether the welcome
// scene opens at launch. Stored in the defaults as two keyed archives, "levels" and
// "showWelcomeScrene". Main thread only.
class DataCollection {
public:
    static DataCollection& instance();

    // Mode name -> five percentages, index = class number - 1.
    QMap<QString, QList<float>> levels{{QString(), QList<float>{0.0f}}};
    bool showWelcomeScrene = false;

    // Reads both keys (a damaged value gets the default of a missing one, repaired where it can be),
    // then posts "startScene". A value that holds no readable archive, or progress that is not a
    // dictionary, has the whole settings file kept aside, and the value leaves the store. The file is
    // kept aside as well where a stored value has to be dropped or replaced, not only brought into
    // 0...100 or filled in: text or a list where a number belongs, a mode that is no list, a sixth value,
    // a number that is not finite, a welcome option that is no flag. Then the settings file and the store
    // take the repaired values at once (`Defaults::keepAsideAndRepair`), everything else in the file kept.
    void load();
    // Replaces the levels with "Easy", "Medium" and "Hard", five zeros each.
    void arrayAppend();
    // Writes both keys and saves the store to disk at once; cheap, and safe at any time. Before the
    // first load it writes nothing: the values then are placeholders, not the learner's progress.
    void save();
    // Saves the store as it will be once `pending` are its levels, and leaves the levels in memory as
    // they are: for a result that must be on disk before the screens learn of it.
    void saveWithLevels(const QMap<QString, QList<float>>& pending);
    [[nodiscard]] bool isLoaded() const { return loaded_; }

    static const QStringList& modeNames();
    // The mode a mode button's tag stands for (1 "Easy", 2 "Medium", 3 "Hard"); empty for any other tag.
    [[nodiscard]] static QString modeNameForTag(int tag);

private:
    DataCollection() = default;

    bool loaded_ = false;
};

}  // namespace wm
