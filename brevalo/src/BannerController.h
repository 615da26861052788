#pragma once

#include "Services.h"
#include "WeightedChoice.h"

#include <platform/TimerService.h>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QWindow;

namespace brevalo {

class AdsDownloader;
class BannerImageView;

// One promotional banner at the bottom centre of a window: the catalogue's banners as they finish
// downloading, Brevalo's own house banners otherwise, swapped on a timer. A click reports it, opens the
// banner's store page and tells the host through ZAVclickForBanner. Main thread only.
// A rotation that brings the picture already on show leaves it as it is (it goes on or stays at rest),
// and once a catalogue has answered, a house banner on show stays until a catalogue banner is ready, so
// that a banner that has played comes to rest. While a splash screen covers it, the banner draws nothing.
// The rotation starts once the window is on screen and ends for good at a rotation that finds the window
// off screen (hidden, minimised or unmapped: platform::windowCanBeSeen); the banner keeps its picture.
class BannerController : public QObject, public BannerControlling {
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalSeconds = 15;
    static constexpr double kDefaultHeight = 100.0;

    // Installs the banner in `window` (its central widget when it has one) and starts the rotation on
    // the next turn of the main queue, or once the window has come on screen.
    static std::unique_ptr<BannerController> addBannerToWindow(QWidget* window);
    explicit BannerController(QWidget* window);
    ~BannerController() override;

    [[nodiscard]] QWidget* window() const override { return window_; }
    void setHeight(double height) override;
    [[nodiscard]] double height() const { return height_; }
    void setBottomInset(double inset) override;
    [[nodiscard]] double bottomInset() const { return bottomConstant_ - shadowBotOfset_; }
    void setCenterXInset(double inset) override;
    [[nodiscard]] double centerXInset() const { return centerXConstant_; }

    // The click action of the banner.
    void goToBannerURL();
    void swapBanners();

    [[nodiscard]] QWidget* view() const { return view_; }
    [[nodiscard]] QString selectBanner() const { return selectBanner_; }
    [[nodiscard]] QUrl currentURL() const { return currentURL_; }
    [[nodiscard]] QVariantMap bannerInfo() const { return bannerInfo_; }
    // Seconds until the next rotation, as scheduled by the last one.
    [[nodiscard]] int lastIntervalSeconds() const { return lastInterval_; }
    // The random numbers that choose a house banner (the system's by default).
    void setRandomSource(RandomSource random) { random_ = std::move(random); }

    // The rotation interval for a catalogue entry's "r": whole seconds, at least 1, else the default.
    [[nodiscard]] static int intervalFor(const QVariantMap& entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setWindow(QWidget* window);
    void viewDidLoad();
    void startRotation();
    void stopWatchingWindow();
    void initBanners();
    void setBannerConstraints();
    void updateBannerConstraint();
    void setBannerGifImageWithName(const QString& name);
    // False, showing nothing new, when the banner refuses the picture.
    bool setBannerGifImageWithURL(const QUrl& file);
    // The banner's height and the most width it may take.
    [[nodiscard]] QSize largestDrawnSize() const;
    [[nodiscard]] bool catalogueAnswered() const;
    [[nodiscard]] bool showsPicture(const QString& path) const;
    bool showPicture(const QString& path);
    void updateCovered();

    QPointer<QWidget> window_;
    QPointer<QWidget> host_;
    QPointer<QWidget> view_;
    bool awaitingWindow_ = false;  // the first rotation waits for the window to come on screen
    QPointer<QWindow> watchedHandle_;
    BannerImageView* bannerImage_ = nullptr;
    QAbstractButton* button_ = nullptr;
    std::shared_ptr<AdsDownloader> downloader_;
    std::shared_ptr<AdsEventLogging> logger_;
    platform::TimerService& timers_;
    platform::TimerService::TimerId bannerSwapTimer_ = 0;
    RandomSource random_;
    double height_ = kDefaultHeight;
    double shadowBotOfset_ = 0.0;
    double bottomConstant_ = 0.0;
    double centerXConstant_ = 0.0;
    double aspect_ = 6.0;
    QVariantMap bannerInfo_;
    bool showingCatalogueBanner_ = false;
    QString selectBanner_;
    QUrl currentURL_;
    int lastInterval_ = 0;
    bool constraintsSet_ = false;
    qint64 shownSize_ = -1;  // the file on show as it was when it was read
    QDateTime shownModified_;
};

}  // namespace brevalo
