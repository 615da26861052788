#pragma once

#include "controls/kit/Screens.h"
#include "controls/kit/ViewController.h"

namespace wm {

// The class menu of one mode: tab 0 of the main content.
class ClassMenuViewController : public ViewController, public ClassMenuScreen {
    Q_OBJECT

public:
    explicit ClassMenuViewController(QWidget* parent = nullptr);

    void setMenuLevel(const QString& nameLevel) override;
};

}  // namespace wm
