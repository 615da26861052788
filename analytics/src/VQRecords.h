#pragma once

#include <QString>
#include <QtGlobal>

// Upload status of a session record.
enum VQSessionStatus : int {
    VQSessionStatusActive = 0,   // the current session; may still receive events
    VQSessionStatusDone = 1,     // closed, waiting to be uploaded
    VQSessionStatusSending = 2,  // an upload request was built and is not answered yet
};

// One recorded event. `objectId` is 0 until the record is stored.
struct VQEvent {
    qint64 objectId = 0;
    QString ssid;
    QString body;
};

// One session record.
struct VQSSID {
    qint64 objectId = 0;
    QString name;
    int status = VQSessionStatusActive;
    double changeStatusTime = 0;  // seconds since 1970, with fraction

    // The time of the last write in whole seconds (the fraction dropped).
    [[nodiscard]] qint64 changeStatusSeconds() const { return qint64(changeStatusTime); }
};
