#pragma once

#include <QString>

namespace tallyvane::log {

// A plain console line ("Tallyvane: ..." and the like), written as given.
void line(const QString& text);
// A consistency warning: "Tallyvane Debug: WARNINGS: '<function>' '<file>':'<line>', <message>".
void warning(const char* function, const char* file, int line, const QString& message);

}  // namespace tallyvane::log

#define TV_WARN(message) ::tallyvane::log::warning(__func__, __FILE__, __LINE__, (message))
