/*
 * Keeps one mutex-guarded set of position and country values and hands it out as texts.
 * didUpdateLocation and setCountry write the raw values, and locationInfo copies them out, passing
 * the five numbers through coordinateText on the way. Starting the monitor does nothing here, so
 * the values change only when a caller supplies them.
 */
#include "VQAnalyticsLocation.h"

#include "TallyvaneLog.h"

#include <cmath>

QString VQAnalyticsLocationInfo::description() const
{
    // The multi-argument arg() fills all places in one pass, so a "%1" inside a country name is
    // not replaced in turn.
    return QStringLiteral("<VQAnalyticsLocationInfo: self.latitude=%1, self.longitude=%2, self.horizontalAccuracy=%3, "
                          "self.verticalAccuracy=%4, self.altitude=%5, self.countryCode=%6, self.countryName=%7>")
        .arg(latitude, longitude, horizontalAccuracy, verticalAccuracy, altitude, countryCode, countryName);
}

VQAnalyticsLocation& VQAnalyticsLocation::location()
{
    static VQAnalyticsLocation tracker;
    return tracker;
}

bool VQAnalyticsLocation::startMonitoringIfHavePermission()
{
    return false;  // no location service grants access here, and the library never asks
}

void VQAnalyticsLocation::startMonitoring() {}

void VQAnalyticsLocation::didUpdateLocation(double latitude, double longitude, double horizontalAccuracy,
                                            double verticalAccuracy, double altitude)
{
    // One lock covers all five values, so a concurrent locationInfo cannot mix two fixes.
    std::lock_guard lock(mutex_);
    latitude_ = latitude;
    longitude_ = longitude;
    horizontalAccuracy_ = horizontalAccuracy;
    verticalAccuracy_ = verticalAccuracy;
    altitude_ = altitude;
}

void VQAnalyticsLocation::didFailWithError(const QString& error)
{
    tallyvane::log::line(QStringLiteral("Tallyvane: %1").arg(error));
}

void VQAnalyticsLocation::setCountry(const QString& code, const QString& name)
{
    std::lock_guard lock(mutex_);
    countryCode_ = code;
    countryName_ = name;
}

VQAnalyticsLocationInfo VQAnalyticsLocation::locationInfo() const
{
    std::lock_guard lock(mutex_);
    VQAnalyticsLocationInfo info;
    info.latitude = coordinateText(latitude_);
    info.longitude = coordinateText(longitude_);
    info.horizontalAccuracy = coordinateText(horizontalAccuracy_);
    info.verticalAccuracy = coordinateText(verticalAccuracy_);
    info.altitude = coordinateText(altitude_);
    info.countryCode = countryCode_;
    info.countryName = countryName_;
    return info;
}

QString VQAnalyticsLocation::coordinateText(double value)
{
    // Zero stands for "not known", and so does any value between -1 and 1: 0.75 gives "", while
    // 51.5 gives "51.500000".
    if (!std::isfinite(value) || std::trunc(value) == 0)
        return {};
    return QString::asprintf("%f", value);
}
