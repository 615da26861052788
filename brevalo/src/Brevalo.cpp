/*
 * Turns the public calls of Brevalo into work on two lazily made objects: one shared splash screen
 * presenter and one list of banners. Splash setters go through sharedPresenter(), which creates
 * the presenter when it is missing, hand the value to the controllers already registered and store
 * it in the presenter's option map. Banner setters store a default first and then change the
 * banners that exist; addBannerForWindow applies those defaults to each new one. Queries such as
 * isShowSplashScreen read the pointer without creating anything.
 */
#include <brevalo/Brevalo.h>

#include "BrevaloFacade.h"
#include "SplashOptions.h"
#include "SplashScreenPresenter.h"
#include "StoreLinks.h"

#include <platform/Bundle.h>
#include <platform/WindowNotifications.h>

#include <QFileInfo>
#include <QImage>
#include <QWidget>

#include <atomic>
#include <cmath>
#include <mutex>

namespace {
std::atomic<bool> debugMode{false};
std::atomic<bool> arcMode{false};

// Both pointers go from null to their object once, inside a call_once, and are not reset or freed
// here. That is why a null check followed by a second load is enough. The atomics cover the
// pointers only, not the presenter or the vector behind them.
std::atomic<brevalo::SplashScreenPresenter*> presenter{nullptr};
std::atomic<std::vector<std::unique_ptr<brevalo::BannerControlling>>*> banners{nullptr};

// Applied to banners added later; the setBanners... calls change these values, while the setters
// for a single window leave them alone.
struct BannerDefaults {
    double height = 100.0;
    double bottomInset = 0;
    double centerXInset = 0;
};
BannerDefaults bannerDefaults;

constexpr double kLargeBannerHeight = 100.0;
constexpr double kSmallBannerHeight = 60.0;

std::vector<std::unique_ptr<brevalo::BannerControlling>>& bannerList()
{
    // Only addBannerForWindow comes through here, so the list exists from its first call on, even
    // if that call adds no banner. The setters test the pointer instead and do not create the
    // list.
    static std::once_flag once;
    std::call_once(once, [] { banners = new std::vector<std::unique_ptr<brevalo::BannerControlling>>; });
    return *banners;
}

// Both checks answer true when their object does not exist yet.
bool splashNotInitialized()
{
    if (presenter)
        return false;
    Brevalo::LOG(QStringLiteral("WARNING"), QStringLiteral("SplashScreen controller not initialized!"));
    return true;
}

bool bannerNotInitialized()
{
    if (banners)
        return false;
    Brevalo::LOG(QStringLiteral("ERROR"), QStringLiteral("Banner controller not initialized!"));
    return true;
}

// Gives the banner whose window() is the one passed, or null after logging an error. The list owns
// the banner; since it holds unique_ptrs, the pointer stays valid when the vector grows.
brevalo::BannerControlling* bannerForWindow(QWidget* window)
{
    brevalo::BannerControlling* found = nullptr;
    if (banners) {
        for (const auto& banner : *banners) {
            if (banner->window() == window)
                found = banner.get();
        }
    }
    if (!found)
        Brevalo::LOG(QStringLiteral("ERROR"), QStringLiteral("Window is Empty!"));
    return found;
}

// A splash option: every registered controller gets it, then the map keeps it for later ones.
template <typename Apply> void setSplashOption(const char* key, const QVariant& value, Apply apply)
{
    (void)splashNotInitialized();
    // This creates the presenter if the check above found none, so setting an option is enough to
    // start the splash screen side, its download included.
    brevalo::SplashScreenPresenter& shared = brevalo::sharedPresenter();
    for (brevalo::SplashScreenControlling* controller : shared.SSControllers())
        apply(*controller);
    // An invalid value stands for "no choice": the controllers already registered were just handed
    // it as it is, but the key is removed, so the map holds no entry for later ones. A bool or a
    // number always makes a valid QVariant, so hidden = false is stored and not removed.
    if (value.isValid())
        shared.splashScreenOptions().insert(QString::fromLatin1(key), value);
    else
        shared.splashScreenOptions().remove(QString::fromLatin1(key));
}

// A QVariant holding a null QImage would still be valid and be kept as an option; the empty
// QVariant makes setSplashOption remove the key instead.
QVariant imageValue(const QImage& image)
{
    return image.isNull() ? QVariant() : QVariant(image);
}
}  // namespace

namespace brevalo {

SplashScreenPresenter& sharedPresenter()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The delay is set before the pointer is stored, and the pointer is stored before
        // notifications and the download begin, so existingPresenter() already answers for
        // anything these two steps run. Code run from inside this block must not call
        // sharedPresenter(), which would wait on the same once_flag.
        auto* made = new SplashScreenPresenter(Services::current());
        made->setDelayForFirstStart(30);
        presenter = made;
        platform::installWindowNotifications();
        made->starDownLoad();
    });
    return *presenter;
}

// Null until something has called sharedPresenter(); use this to look at the presenter without
// starting the download.
SplashScreenPresenter* existingPresenter()
{
    return presenter;
}

const std::vector<std::unique_ptr<BannerControlling>>* existingBanners()
{
    return banners;
}

}  // namespace brevalo

namespace K = brevalo::SplashOptionKey;
using brevalo::SplashScreenControlling;

// --- modes and debug lines ---

void Brevalo::activateDebugMode()
{
    debugMode = true;
}

bool Brevalo::isDebugModeActivate()
{
    return debugMode;
}

void Brevalo::setARCToWindows(bool on)
{
    arcMode = on;
}

bool Brevalo::isARCActivate()
{
    return arcMode;
}

// The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside the message is
// left as text. The call is qualified with :: because the plain name would find this member and
// not the global function.
void Brevalo::LOG(const QString& level, const QString& message)
{
    ::LOG(QStringLiteral("BREVALO :: %1 :: %2").arg(level, message));
}

// --- splash screens ---

void Brevalo::show()
{
    brevalo::sharedPresenter().showSplashScreens();
}

void Brevalo::forceShow()
{
    brevalo::sharedPresenter().needForceShowSplashScreens();
}

bool Brevalo::isShowSplashScreen()
{
    // With no presenter the answer is false, and asking does not create one. load() is needed
    // because std::atomic has no -> operator.
    return presenter && presenter.load()->isShow();
}

int Brevalo::splashScreenStartCount()
{
    return presenter ? presenter.load()->splashScreenStartCount() : 0;
}

bool Brevalo::addSplashScreenToWindow(QWidget* window)
{
    return brevalo::sharedPresenter().addSplashScreenForWindow(window, false);
}

bool Brevalo::addSplashScreenToUnityWindow(QWidget* window)
{
    return brevalo::sharedPresenter().addSplashScreenForWindow(window, true);
}

void Brevalo::removeSplashScreenFromWindow(QWidget* window)
{
    brevalo::sharedPresenter().removeSplashScreenWithWindow(window);
}

void Brevalo::setDefaultVideoWithURL(const QUrl& videoUrl, const QUrl& defaultLinkFromVideoURL)
{
    brevalo::sharedPresenter().setDefaultVideoWithURL(videoUrl, defaultLinkFromVideoURL);
    ::LOG(QStringLiteral("LOAD VIDEO WITH URL : %1")
              .arg(videoUrl.isEmpty() ? QStringLiteral("(null)") : videoUrl.toString()));
}

void Brevalo::setDefaultVideoURL(const QUrl& videoUrl, const QString& withAppID)
{
    setDefaultVideoWithURL(videoUrl, urlFromAppID(withAppID));
}

void Brevalo::setDefaultVideoName(const QString& name, const QString& withAppID)
{
    const QUrl link = urlFromAppID(withAppID);
    const QFileInfo file(name);
    // The name is split at its last dot and any directory part is dropped: "intro.v2.mp4" is
    // looked up as "intro.v2" with the type "mp4". When the bundle gives no path, an empty URL is
    // passed on and logged as "(null)".
    const QString path = ZAVMainAppBundle().pathForResource(file.completeBaseName(), file.suffix());
    setDefaultVideoWithURL(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path), link);
}

QUrl Brevalo::urlFromAppID(const QString& appId)
{
    return brevalo::StoreLinks::appPage(appId);
}

void Brevalo::setSplashScreenTopInset(double inset)
{
    setSplashOption(K::topInset, inset, [&](SplashScreenControlling& c) { c.setTopInset(inset); });
}

void Brevalo::setSplashScreenTopInset(double inset, QWidget* toWindow)
{
    // Reaches the one controller of this window and does not touch the option map, so splash
    // screens added later keep the inset set for all. Without a controller for the window nothing
    // happens.
    if (SplashScreenControlling* controller = brevalo::sharedPresenter().splashScreenControllerWithWindow(toWindow))
        controller->setTopInset(inset);
}

void Brevalo::setSplashScreenBackgroundColor(const QColor& color)
{
    setSplashOption(K::backgroundColor, color.isValid() ? QVariant(color) : QVariant(),
                    [&](SplashScreenControlling& c) { c.setBackgroundColor(color); });
}

void Brevalo::setSplashScreenTextColor(const QColor& color)
{
    setSplashOption(K::textColor, color.isValid() ? QVariant(color) : QVariant(),
                    [&](SplashScreenControlling& c) { c.setTextColor(color); });
}

void Brevalo::setSplashScreenTimerTextColor(const QColor& color)
{
    setSplashOption(K::timerTextColor, color.isValid() ? QVariant(color) : QVariant(),
                    [&](SplashScreenControlling& c) { c.setTimerTextColor(color); });
}

void Brevalo::setSplashScreenTimerBackgroundColor(const QColor& color)
{
    setSplashOption(K::timerBackgroundColor, color.isValid() ? QVariant(color) : QVariant(),
                    [&](SplashScreenControlling& c) { c.setTimerBackgroundColor(color); });
}

void Brevalo::setSplashScreenTimerBorderColor(const QColor& color, const QColor& progressColor)
{
    (void)splashNotInitialized();
    // Does by hand what setSplashOption does, because one call sets two options. Each colour is
    // judged on its own: a valid border colour with an invalid progress colour stores the first
    // key and removes the second.
    brevalo::SplashScreenPresenter& shared = brevalo::sharedPresenter();
    for (SplashScreenControlling* controller : shared.SSControllers()) {
        controller->setTimerBorderColor(color);
        controller->setTimerProgressColor(progressColor);
    }
    QVariantMap& options = shared.splashScreenOptions();
    for (const auto& [key, value] :
         {std::pair{K::timerBorderColor, color}, std::pair{K::timerProgressColor, progressColor}}) {
        if (value.isValid())
            options.insert(QString::fromLatin1(key), value);
        else
            options.remove(QString::fromLatin1(key));
    }
}

void Brevalo::setSplashScreenTimerBorderWidth(double width, double progressWidth)
{
    // Negative widths become 0. The order of the arguments matters: std::max returns its first
    // argument when the comparison is false, so a NaN width also becomes 0.
    width = std::max(0.0, width);
    progressWidth = std::max(0.0, progressWidth);
    (void)splashNotInitialized();
    brevalo::SplashScreenPresenter& shared = brevalo::sharedPresenter();
    for (SplashScreenControlling* controller : shared.SSControllers()) {
        controller->setTimerBorderWidth(width);
        controller->setTimerProgressWidth(progressWidth);
    }
    shared.splashScreenOptions().insert(QString::fromLatin1(K::timerBorderWidth), width);
    shared.splashScreenOptions().insert(QString::fromLatin1(K::timerProgressWidth), progressWidth);
}

void Brevalo::setSplashScreenBackgroundImageScaling(unsigned int scaling)
{
    setSplashOption(K::backgoundImageScaling, scaling,
                    [&](SplashScreenControlling& c) { c.setBackgroundImageScaling(scaling); });
}

void Brevalo::setSplashScreenHiddenIcon(bool hidden)
{
    setSplashOption(K::hiddenIcon, hidden, [&](SplashScreenControlling& c) { c.setHiddenIcon(hidden); });
}

void Brevalo::setSplashScreenHiddenIconAfterVideo(bool hidden)
{
    setSplashOption(K::hiddenIconAfterVideo, hidden,
                    [&](SplashScreenControlling& c) { c.setHiddenIconAfterVideo(hidden); });
}

void Brevalo::setSplashScreenHiddenIconBeforeVideo(bool hidden)
{
    setSplashOption(K::hiddenIconBeforeVideo, hidden,
                    [&](SplashScreenControlling& c) { c.setHiddenIconBeforeVideo(hidden); });
}

void Brevalo::setSplashScreenHiddenBackgroundImage(bool hidden)
{
    setSplashOption(K::hiddenBackgroundImage, hidden,
                    [&](SplashScreenControlling& c) { c.setHiddenBackgroundImage(hidden); });
}

void Brevalo::setSplashScreenHiddenBackgroundImageAfterVideo(bool hidden)
{
    setSplashOption(K::hiddenBackgroundImageAfterVideo, hidden,
                    [&](SplashScreenControlling& c) { c.setHiddenBackgroundImageAfterVideo(hidden); });
}

void Brevalo::setSplashScreenHiddenBackgroundImageBeforeVideo(bool hidden)
{
    setSplashOption(K::hiddenBackgroundImageBeforeVideo, hidden,
                    [&](SplashScreenControlling& c) { c.setHiddenBackgroundImageBeforeVideo(hidden); });
}

void Brevalo::setSplashScreenBackgroundImage(const QImage& image)
{
    setSplashOption(K::backgroundImage, imageValue(image),
                    [&](SplashScreenControlling& c) { c.setBackgroundImage(image); });
}

void Brevalo::setSplashScreenIcon(const QImage& image)
{
    setSplashOption(K::icon, imageValue(image), [&](SplashScreenControlling& c) { c.setIcon(image); });
}

void Brevalo::setSplashScreenWaitingVideoTimeSeconds(qint64 seconds)
{
    (void)splashNotInitialized();
    brevalo::sharedPresenter().setWaitTime(seconds);
}

void Brevalo::setSplashScreenLoadTime(qint64 seconds)
{
    // The accepted range is 1 to 15 seconds, both ends included; 0 or 16 is logged and replaced by
    // 5, not moved to the nearest limit.
    if (seconds < 1 || seconds > 15) {
        LOG(QStringLiteral("WARNING"), QStringLiteral("invalid loadTime value"));
        seconds = 5;
    }
    brevalo::sharedPresenter().setLoadTime(seconds);
}

void Brevalo::setSplashScreenDelay(double seconds)
{
    // NaN needs its own test because every comparison with it is false, so "seconds < 0" would let
    // it through.
    if (seconds < 0 || std::isnan(seconds))
        seconds = 30;
    // The cap at 1e9 comes before the cast, since converting infinity or a too large double to
    // qint64 is undefined. Fractions are cut off: 2.9 gives 2, and 0.5 gives 0.
    brevalo::sharedPresenter().setDelayForFirstStart(qint64(std::trunc(std::min(seconds, 1e9))));
}

// --- bottom banners ---

void Brevalo::addBannerForWindow(QWidget* window)
{
    auto& list = bannerList();
    // A window gets at most one banner: a second call for the same window leaves the first banner
    // and its settings as they are.
    if (!window || bannerForWindow(window))
        return;
    auto& services = brevalo::Services::current();
    // An empty factory, or one that returns null, means no banner, and the list stays unchanged.
    if (!services.makeBanner)
        return;
    std::unique_ptr<brevalo::BannerControlling> banner = services.makeBanner(window);
    if (!banner)
        return;
    // The defaults go in before the banner joins the list, so values set before any banner existed
    // take effect here.
    banner->setHeight(bannerDefaults.height);
    banner->setBottomInset(bannerDefaults.bottomInset);
    banner->setCenterXInset(bannerDefaults.centerXInset);
    list.push_back(std::move(banner));
}

void Brevalo::setBannersHeight(double height)
{
    // Stored before the check, so a height set too early is logged as an error but still used by
    // addBannerForWindow. The two inset setters below follow the same order.
    bannerDefaults.height = height;
    if (bannerNotInitialized())
        return;
    for (const auto& banner : *banners.load())
        banner->setHeight(height);
}

void Brevalo::setBannersLargeImage()
{
    setBannersHeight(kLargeBannerHeight);
}

void Brevalo::setBannersSmallImage()
{
    setBannersHeight(kSmallBannerHeight);
}

void Brevalo::setBannersBottomInset(double inset)
{
    bannerDefaults.bottomInset = inset;
    if (bannerNotInitialized())
        return;
    for (const auto& banner : *banners.load())
        banner->setBottomInset(inset);
}

void Brevalo::setBannersCenterXInset(double inset)
{
    bannerDefaults.centerXInset = inset;
    if (bannerNotInitialized())
        return;
    for (const auto& banner : *banners.load())
        banner->setCenterXInset(inset);
}

void Brevalo::setBannerHeight(double height, QWidget* toWindow)
{
    // Without a list the value is dropped, as it belongs to one window and not to the defaults;
    // the window must have its banner before this call.
    if (bannerNotInitialized())
        return;
    if (brevalo::BannerControlling* banner = bannerForWindow(toWindow))
        banner->setHeight(height);
}

void Brevalo::setBannerLargeImageToWindow(QWidget* window)
{
    setBannerHeight(kLargeBannerHeight, window);
}

void Brevalo::setBannerSmallImageToWindow(QWidget* window)
{
    setBannerHeight(kSmallBannerHeight, window);
}

void Brevalo::setBannerBottomInset(double inset, QWidget* toWindow)
{
    if (bannerNotInitialized())
        return;
    if (brevalo::BannerControlling* banner = bannerForWindow(toWindow))
        banner->setBottomInset(inset);
}

void Brevalo::setBannerCenterXInset(double inset, QWidget* toWindow)
{
    if (bannerNotInitialized())
        return;
    if (brevalo::BannerControlling* banner = bannerForWindow(toWindow))
        banner->setCenterXInset(inset);
}
