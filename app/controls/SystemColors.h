#pragma once

#include <QColor>

namespace wm {

// Our stand-ins for the two selection colours of the original platform, kept clearly apart: the quiet
// one marks selected controls, the strong one the selection that has the focus.
inline QColor selectedControlColor()
{
    return QColor(63, 99, 139);
}

inline QColor alternateSelectedControlColor()
{
    return QColor(0, 88, 208);
}

}  // namespace wm
