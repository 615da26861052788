#pragma once

#include "controls/ButtonCell.h"

namespace wm {

// A button cell for dark faces: its content is drawn for a dark background.
class colorButtonCell : public ButtonCell {
    Q_OBJECT

public:
    explicit colorButtonCell(QObject* parent = nullptr) : ButtonCell(parent)
    {
        setBackgroundStyle(BackgroundStyle::dark);
    }
};

}  // namespace wm
