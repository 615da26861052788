#pragma once

#include "state/StateApp.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace wm {

// One command button's set-up in a state: which of btn1 to btn4 (0 to 3), its picture, its text ("" for
// the picture alone) and the window controller's operation it runs.
struct ToolbarCommand {
    int button = 0;
    QString picture;
    QString text;
    QByteArray action;

    friend bool operator==(const ToolbarCommand&, const ToolbarCommand&) = default;
};

// The command buttons of `state`, in groups that are set up one after the other; the buttons of a
// group get their pictures, then their texts, then their actions. Buttons not named stay hidden.
[[nodiscard]] QList<QList<ToolbarCommand>> toolbarCommands(StateApp state, const QString& levelName,
                                                           const QString& firstTestID);

// The seven command pictures, by name.
[[nodiscard]] const QStringList& toolbarPictureNames();

}  // namespace wm
