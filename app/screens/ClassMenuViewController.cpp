#include "screens/ClassMenuViewController.h"

namespace wm {

ClassMenuViewController::ClassMenuViewController(QWidget* parent) : ViewController(parent)
{
    setObjectName(QStringLiteral("ClassMenuViewController"));
}

void ClassMenuViewController::setMenuLevel(const QString&) {}

}  // namespace wm
