#pragma once

#include <QPixmap>
#include <QString>

namespace wm {

// The bundle picture `name`, or a null pixmap when there is none (also for an empty name). Pictures are
// read once and kept.
[[nodiscard]] QPixmap pictureNamed(const QString& name);

}  // namespace wm
