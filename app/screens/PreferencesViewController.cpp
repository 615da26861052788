#include "screens/PreferencesViewController.h"

namespace wm {

PreferencesViewController::PreferencesViewController(QWidget* parent) : ViewController(parent)
{
    setObjectName(QStringLiteral("PreferencesViewController"));
}

}  // namespace wm
