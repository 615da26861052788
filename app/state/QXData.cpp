/*
 * Keeps the one navigation state shared by the screens, announces every screen change by
 * notification, and turns percentages into letter grades.
 */
#include "state/QXData.h"

#include <platform/NotificationCenter.h>

namespace wm {

QXData& QXData::shared()
{
    static QXData data;
    return data;
}

void QXData::setStateApp(StateApp state)
{
    stateApp_ = state;
    // Posted after the assignment, so an observer calling stateApp() finds the new screen.
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("updateIconToolbar"));
}

QString QXData::grade(float percent) const
{
    // NaN fails every comparison and falls through to "-".
    if (percent >= 90 && percent <= 100)
        return QStringLiteral("A");
    // The upper bound is exclusive, so 89.5 is still a B.
    if (percent >= 80 && percent < 90)
        return QStringLiteral("B");
    if (percent >= 70 && percent < 80)
        return QStringLiteral("C");
    if (percent >= 60 && percent < 70)
        return QStringLiteral("D");
    if (percent > 0 && percent < 60)
        return QStringLiteral("F");
    // Zero, negatives and values above 100 end here too.
    return QStringLiteral("-");
}

}  // namespace wm
