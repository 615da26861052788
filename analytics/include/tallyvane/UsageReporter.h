#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The crash and usage reporter: keeps custom events in a local file and, for fatal signals, a short crash
// note in a file of its own. Nothing is sent anywhere.
class UsageReporter {
public:
    // Opens its files in `folder` (default: "reporter" in the application's data folder) and installs
    // the fatal-signal handlers. Later calls do nothing.
    static void start(const QString& folder = {});
    [[nodiscard]] static bool isStarted();

    // Appends one line: time, name and the attributes as JSON.
    static void logCustomEvent(const QString& name, const std::optional<QVariantMap>& attributes = std::nullopt);

    [[nodiscard]] static QString eventsFilePath();
    [[nodiscard]] static QString crashNoteFilePath();

    UsageReporter() = delete;
};
