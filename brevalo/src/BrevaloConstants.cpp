/*
 * Defines the library's event-name strings and version constants. A namespace-scope const has
 * internal linkage in C++ unless an earlier declaration says extern, so other source files can
 * link to these only through such a declaration.
 */
#include <brevalo/Brevalo.h>

const char ZAVsplashScreenWillShow[] = "com.quorvex.splashcreenwillshow";
const char ZAVsplashScreenDidShow[] = "com.quorvex.splashcreendidshow";
const char ZAVsplashScreenShowMoreOne[] = "com.quorvex.splashcreensecondstart";
const char ZAVsplashScreenDidClose[] = "com.quorvex.splashscreendidclose";
const char ZAVadsVideoDidStart[] = "com.quorvex.videostart";
const char ZAVadsVideoDidStop[] = "com.quorvex.videostop";
const char ZAVclickForVideo[] = "com.quorvex.clickforvideo";
const char ZAVclickForBanner[] = "com.quorvex.clickforbanner";

const char BrevaloVersion[] = "3.2.0";
const double BrevaloVersionNumber = 1.0;
const char BrevaloVersionString[] = BREVALO_VERSION_STRING;
