#include "tallyvane/Tallier.h"

#include "tallyvane/Tallyvane.h"
#include "tallyvane/UsageReporter.h"

#include <platform/Bundle.h>

#include <QDebug>

void Tallier::sent(const QString& message)
{
    // A bundle without a short version gives "" rather than failing.
    const QString text = message + QStringLiteral(" v") + platform::Bundle::main().shortVersion();
    if (Scheme::debug) {
        qDebug() << message;
        return;
    }
    Tallyvane::logEvent(text);
    UsageReporter::logCustomEvent(text);
}
