#pragma once

#include <QString>

namespace wm {

// Writes one line to standard output and flushes it, so that lines keep their order with other output.
void consoleLine(const QString& text);

}  // namespace wm
