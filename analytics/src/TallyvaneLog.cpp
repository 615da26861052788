/*
 * Writes the library's console messages through Qt's info channel; warnings are formatted first,
 * then take the same path.
 */
#include "TallyvaneLog.h"

#include <QDebug>

namespace tallyvane::log {

void line(const QString& text)
{
    // Without noquote(), QDebug would add quotes and escape characters.
    qInfo().noquote() << text;
}

void warning(const char* function, const char* file, int lineNumber, const QString& message)
{
    line(QStringLiteral("Tallyvane Debug: WARNINGS: '%1' '%2':'%3', %4")
             .arg(QLatin1String(function), QLatin1String(file), QString::number(lineNumber), message));
}

}  // namespace tallyvane::log
