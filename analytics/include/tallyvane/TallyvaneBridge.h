#pragma once

// C functions for game-engine plug-ins. Texts are NUL-terminated UTF-8; a null pointer or bytes that are
// not valid UTF-8 count as no text. Parameter texts must hold a JSON object, else there are no parameters.

#define TALLYVANE_EXPORT extern "C" __attribute__((visibility("default")))

TALLYVANE_EXPORT void _VNbuttonClick(const char* name);
TALLYVANE_EXPORT void _VNsceneStart(const char* name, unsigned long long sceneId);
TALLYVANE_EXPORT void _VNlevelStart(const char* name, const char* mode);
TALLYVANE_EXPORT void _VNlevelWin(const char* name, const char* mode);
TALLYVANE_EXPORT void _VNlevelLose(const char* name, const char* mode);
TALLYVANE_EXPORT void _VNlootAppend(const char* name, unsigned long long volume);
TALLYVANE_EXPORT void _VNlootConsume(const char* name, unsigned long long volume, const char* target);
TALLYVANE_EXPORT void _VNgameOver(const char* mode);
TALLYVANE_EXPORT void _VNcustom(const char* json);
TALLYVANE_EXPORT void _VNlogEvent(const char* name);
TALLYVANE_EXPORT void _VNlogEventWithData(const char* name, const char* json);
TALLYVANE_EXPORT void _VNlogTimedEvent(const char* name);
TALLYVANE_EXPORT void _VNlogTimedEventWithData(const char* name, const char* json);
TALLYVANE_EXPORT void _VNendTimedEvent(const char* name);
TALLYVANE_EXPORT void _VNstartEventAnalytics();
TALLYVANE_EXPORT void _VNstart();
TALLYVANE_EXPORT void _VNstartWithoutGeo();
TALLYVANE_EXPORT void _VNstop();
TALLYVANE_EXPORT void _VNstartEventAnalyticsWithAutoBehavior();
TALLYVANE_EXPORT void _initUnityAnalyticParams();
