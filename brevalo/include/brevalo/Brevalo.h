#pragma once

// Brevalo: the promo banner at the bottom of a host window and the timed splash screen with its video.
//
// Naming: every operation keeps the name of its first selector piece, and each later label becomes the
// name of a parameter. `setSplashScreenTopInset:toWindow:` is `setSplashScreenTopInset(double, QWidget*
// toWindow)`, `setDefaultVideoName:withAppID:` is `setDefaultVideoName(QString, QString withAppID)`.
// A window is a top-level QWidget; pictures are QImages; locations are QUrls.
//
// Notifications go to platform::NotificationCenter::defaultCenter() on the main thread. Where one carries
// an object (ZAVclickForVideo, ZAVclickForBanner: the promoted application's name), it is in the user
// info under the key "object".

#include <brevalo/BrevaloExport.h>
#include <brevalo/BrevaloHelpers.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QUrl>

class QWidget;

BREVALO_EXPORT extern const char ZAVsplashScreenWillShow[];
BREVALO_EXPORT extern const char ZAVsplashScreenDidShow[];
BREVALO_EXPORT extern const char ZAVsplashScreenShowMoreOne[];
BREVALO_EXPORT extern const char ZAVsplashScreenDidClose[];
BREVALO_EXPORT extern const char ZAVadsVideoDidStart[];
BREVALO_EXPORT extern const char ZAVadsVideoDidStop[];
BREVALO_EXPORT extern const char ZAVclickForVideo[];
BREVALO_EXPORT extern const char ZAVclickForBanner[];

// The library's own version text, sent with every catalogue request.
BREVALO_EXPORT extern const char BrevaloVersion[];
// The build's version number and text.
BREVALO_EXPORT extern const double BrevaloVersionNumber;
BREVALO_EXPORT extern const char BrevaloVersionString[];

class BREVALO_EXPORT Brevalo {
public:
    Brevalo() = delete;

    // --- splash screens ---
    // Asks for a splash show; nothing happens while one is on or the waiting time has not passed.
    static void show();
    // Cancels the waits and starts a show at once when a registered window has the focus.
    static void forceShow();
    [[nodiscard]] static bool isShowSplashScreen();
    [[nodiscard]] static int splashScreenStartCount();
    // Registers the window; false (and no change) when it is registered already.
    static bool addSplashScreenToWindow(QWidget* window);
    static bool addSplashScreenToUnityWindow(QWidget* window);
    static void removeSplashScreenFromWindow(QWidget* window);
    // While on, a registered window that closes loses its splash screen.
    static void setARCToWindows(bool on);
    [[nodiscard]] static bool isARCActivate();
    // Turns the console lines on; nothing turns them off again.
    static void activateDebugMode();
    [[nodiscard]] static bool isDebugModeActivate();

    static void setDefaultVideoWithURL(const QUrl& videoUrl, const QUrl& defaultLinkFromVideoURL);
    static void setDefaultVideoURL(const QUrl& videoUrl, const QString& withAppID);
    // `name` is a file name with extension in the host's bundle resources.
    static void setDefaultVideoName(const QString& name, const QString& withAppID);
    // The store page of an application id ("42", "Id42" and "ID42" all give ".../app/id42"); an invalid
    // QUrl when no link can be made.
    [[nodiscard]] static QUrl urlFromAppID(const QString& appId);

    // Option setters: each applies to every registered splash screen and to those registered later.
    static void setSplashScreenTopInset(double inset);
    // Only the splash screen of that window, when it is registered.
    static void setSplashScreenTopInset(double inset, QWidget* toWindow);
    static void setSplashScreenBackgroundColor(const QColor& color);
    static void setSplashScreenTextColor(const QColor& color);
    static void setSplashScreenTimerTextColor(const QColor& color);
    static void setSplashScreenTimerBackgroundColor(const QColor& color);
    static void setSplashScreenTimerBorderColor(const QColor& color, const QColor& progressColor);
    // Widths below 0 count as 0.
    static void setSplashScreenTimerBorderWidth(double width, double progressWidth);
    // 0 scales down proportionally, 1 scales to fit, 2 keeps the size, 3 scales up or down proportionally.
    static void setSplashScreenBackgroundImageScaling(unsigned int scaling);
    static void setSplashScreenHiddenIcon(bool hidden);
    static void setSplashScreenHiddenIconAfterVideo(bool hidden);
    static void setSplashScreenHiddenIconBeforeVideo(bool hidden);
    static void setSplashScreenHiddenBackgroundImage(bool hidden);
    static void setSplashScreenHiddenBackgroundImageAfterVideo(bool hidden);
    static void setSplashScreenHiddenBackgroundImageBeforeVideo(bool hidden);
    // A null image takes the picture away again (the icon then falls back to the application's icon).
    static void setSplashScreenBackgroundImage(const QImage& image);
    static void setSplashScreenIcon(const QImage& image);

    // Seconds to wait after a closed show before the next one may start (120 unless set).
    static void setSplashScreenWaitingVideoTimeSeconds(qint64 seconds);
    // Kept for compatibility: 1 to 15, anything else becomes 5. The show's timing does not depend on it.
    static void setSplashScreenLoadTime(qint64 seconds);
    // Seconds from the first window's registration to the first possible show (30 unless set).
    static void setSplashScreenDelay(double seconds);

    // One debug line "BREVALO :: <level> :: <message>" (only in debug mode).
    static void LOG(const QString& level, const QString& message);

    // --- bottom banners ---
    static void addBannerForWindow(QWidget* window);
    static void setBannersHeight(double height);
    static void setBannersLargeImage();
    static void setBannersSmallImage();
    static void setBannersBottomInset(double inset);
    static void setBannersCenterXInset(double inset);
    static void setBannerHeight(double height, QWidget* toWindow);
    static void setBannerLargeImageToWindow(QWidget* window);
    static void setBannerSmallImageToWindow(QWidget* window);
    static void setBannerBottomInset(double inset, QWidget* toWindow);
    static void setBannerCenterXInset(double inset, QWidget* toWindow);
};
