#pragma once

#include <QString>

#include <mutex>

// The last known position and country as texts; all empty until a fix arrives.
struct VQAnalyticsLocationInfo {
    QString latitude;
    QString longitude;
    QString horizontalAccuracy;
    QString verticalAccuracy;
    QString altitude;
    QString countryCode;
    QString countryName;

    [[nodiscard]] QString description() const;
};

// The location tracker. Location access is never asked for here, and no location service is granted, so
// it keeps its empty values unless a fix is handed to it.
class VQAnalyticsLocation {
public:
    static VQAnalyticsLocation& location();

    // Starts updates only when access was granted before; never asks. False here.
    bool startMonitoringIfHavePermission();
    void startMonitoring();

    // A new fix (the last of a list of updates).
    void didUpdateLocation(double latitude, double longitude, double horizontalAccuracy, double verticalAccuracy,
                           double altitude);
    void didFailWithError(const QString& error);
    void setCountry(const QString& code, const QString& name);

    [[nodiscard]] VQAnalyticsLocationInfo locationInfo() const;

    // A value's text: "%f" when its whole part is not 0, else "".
    [[nodiscard]] static QString coordinateText(double value);

private:
    VQAnalyticsLocation() = default;
    mutable std::mutex mutex_;
    double latitude_ = 0;
    double longitude_ = 0;
    double horizontalAccuracy_ = 0;
    double verticalAccuracy_ = 0;
    double altitude_ = 0;
    QString countryCode_;
    QString countryName_;
};
