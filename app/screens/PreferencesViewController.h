#pragma once

#include "controls/kit/ViewController.h"

namespace wm {

// The preferences: the two volumes, the welcome option and the link to the maker's other programs.
class PreferencesViewController : public ViewController {
    Q_OBJECT

public:
    explicit PreferencesViewController(QWidget* parent = nullptr);
};

}  // namespace wm
