#include "BannerController.h"

#include "AdsDownloader.h"
#include "BannerImageView.h"
#include "Catalogue.h"
#include "HouseBanners.h"
#include "StoreLinks.h"

#include <brevalo/Brevalo.h>

#include <platform/MainQueue.h>
#include <platform/NotificationCenter.h>
#include <platform/WindowVisibility.h>

#include <QAbstractButton>
#include <QEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QPainter>
#include <QWindow>

#include <cmath>

namespace brevalo {

namespace {

// The clickable surface over the picture; it draws nothing itself.
class BannerButton : public QAbstractButton {
public:
    explicit BannerButton(QWidget* parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

}  // namespace

std::unique_ptr<BannerController> BannerController::addBannerToWindow(QWidget* window)
{
    return std::make_unique<BannerController>(window);
}

BannerController::BannerController(QWidget* window)
    : timers_(Services::current().timerService()), random_(systemRandom())
{
    setWindow(window);
}

BannerController::~BannerController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    timers_.cancel(bannerSwapTimer_);
    stopWatchingWindow();
    if (host_)
        host_->removeEventFilter(this);
    delete view_.data();
}

void BannerController::setWindow(QWidget* window)
{
    window_ = window;
    if (!window)
        return;
    auto* mainWindow = qobject_cast<QMainWindow*>(window);
    host_ = mainWindow && mainWindow->centralWidget() ? mainWindow->centralWidget() : window;

    auto* view = new QWidget(host_);
    view->setObjectName(QStringLiteral("BannerController"));
    view->setAttribute(Qt::WA_TranslucentBackground);
    bannerImage_ = new BannerImageView(view);
    bannerImage_->setObjectName(QStringLiteral("bannerImage"));
    button_ = new BannerButton(view);
    button_->setObjectName(QStringLiteral("bannerButton"));
    button_->setAccessibleName(QStringLiteral("Banner"));
    connect(button_, &QAbstractButton::clicked, this, &BannerController::goToBannerURL);
    view_ = view;
    viewDidLoad();

    host_->installEventFilter(this);
    setBannerConstraints();
    view->show();
    view->raise();

    auto& center = platform::NotificationCenter::defaultCenter();
    for (const char* name : {ZAVsplashScreenDidShow, ZAVsplashScreenDidClose})
        center.addObserver(this, QString::fromLatin1(name), [this](const platform::Notification&) { updateCovered(); });
}

// The banner is covered while a visible sibling laid above it (the splash screen) spans its whole place.
void BannerController::updateCovered()
{
    if (!view_ || !host_)
        return;
    bool covered = false;
    const QObjectList& siblings = host_->children();
    for (qsizetype i = siblings.indexOf(view_.data()) + 1; i > 0 && i < siblings.size() && !covered; ++i) {
        auto* sibling = qobject_cast<QWidget*>(siblings.at(i));
        covered = sibling && sibling->isVisible() && sibling->geometry().contains(view_->geometry());
    }
    bannerImage_->setCovered(covered);
}

void BannerController::viewDidLoad()
{
    initBanners();
    QPointer<BannerController> self(this);
    platform::MainQueue::async([self] {
        if (self && !self->bannerSwapTimer_)
            self->startRotation();
    });
}

// The first rotation waits until the window is on screen: the window system maps a window some time
// after it is shown, and the host may show it later still.
void BannerController::startRotation()
{
    if (platform::windowCanBeSeen(window_)) {
        stopWatchingWindow();
        swapBanners();
        return;
    }
    if (!window_)
        return;
    awaitingWindow_ = true;
    window_->installEventFilter(this);
    QWindow* handle = window_->windowHandle();
    if (handle && handle != watchedHandle_) {
        if (watchedHandle_)
            watchedHandle_->removeEventFilter(this);
        watchedHandle_ = handle;
        handle->installEventFilter(this);
    }
}

void BannerController::stopWatchingWindow()
{
    if (!awaitingWindow_)
        return;
    awaitingWindow_ = false;
    if (window_ && window_ != host_)
        window_->removeEventFilter(this);
    if (watchedHandle_)
        watchedHandle_->removeEventFilter(this);
    watchedHandle_ = nullptr;
}

void BannerController::initBanners()
{
    downloader_ = std::dynamic_pointer_cast<AdsDownloader>(Services::current().downloader());
    if (downloader_ && downloader_->bannerInfo().isEmpty())
        downloader_->downloadBanner();
    logger_ = Services::current().eventLogger();
    bannerImage_->setAnimates(true);
}

void BannerController::setHeight(double height)
{
    height_ = height;
    updateBannerConstraint();
}

void BannerController::setBottomInset(double inset)
{
    bottomConstant_ = inset + shadowBotOfset_;
    updateBannerConstraint();
}

void BannerController::setCenterXInset(double inset)
{
    centerXConstant_ = inset;
    updateBannerConstraint();
}

void BannerController::setBannerConstraints()
{
    if (!view_ || !view_->parentWidget())
        return;
    bottomConstant_ = shadowBotOfset_;
    centerXConstant_ = 0;
    constraintsSet_ = true;
    updateBannerConstraint();
}

// Lays the banner out as its constraints say: its height, a width from the picture's aspect (never wider
// than its superview), centred horizontally with the offset, its bottom the bottom constant above the
// superview's bottom. Runs again whenever the superview changes size.
void BannerController::updateBannerConstraint()
{
    if (!view_ || !constraintsSet_)
        return;
    const QSize picture = bannerImage_->pictureSize();
    if (bannerImage_->hasPicture() && picture.height() > 0)
        aspect_ = double(picture.width()) / double(picture.height());
    const QWidget* superview = view_->parentWidget();
    const int h = int(std::lround(height_));
    const int w = std::min(int(std::lround(height_ * aspect_)), superview->width());
    const int x = int(std::lround((superview->width() - w) / 2.0 + centerXConstant_));
    const int y = int(std::lround(superview->height() - bottomConstant_ - h));
    view_->setGeometry(x, y, w, h);
    bannerImage_->setGeometry(0, 0, w, h);
    button_->setGeometry(0, 0, w, h);
    // No raise here: this runs on every rotation and layout pass, and a splash screen laid over the same
    // content must stay above the banner for its whole show.
}

bool BannerController::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == host_ && (type == QEvent::Resize || type == QEvent::LayoutRequest))
        updateBannerConstraint();
    const bool windowChanged = (watched == window_ && (type == QEvent::Show || type == QEvent::WindowStateChange)) ||
                               (watched == watchedHandle_ && type == QEvent::Expose);
    if (awaitingWindow_ && windowChanged) {
        QPointer<BannerController> self(this);
        platform::MainQueue::async([self] {
            if (self && self->awaitingWindow_)
                self->startRotation();
        });
    }
    return QObject::eventFilter(watched, event);
}

int BannerController::intervalFor(const QVariantMap& entry)
{
    const std::optional<double> seconds = Catalogue::number(entry, kBannerDuration);
    if (!seconds || *seconds < 1 || *seconds > 24 * 3600)
        return kDefaultIntervalSeconds;
    return int(std::trunc(*seconds));
}

void BannerController::swapBanners()
{
    timers_.cancel(bannerSwapTimer_);
    bannerSwapTimer_ = 0;
    if (!platform::windowCanBeSeen(window_))
        return;

    bannerInfo_ = downloader_ ? downloader_->bannerInfo() : QVariantMap();
    const QUrl file = downloader_ ? downloader_->bannerURL() : QUrl();
    const bool noFile = !file.isValid() || file.path().contains(QStringLiteral("/(null)"));
    const bool houseBannerOnShow = !showingCatalogueBanner_ && bannerImage_->hasPicture();
    // A picture the banner refuses to draw (far too large, too many frames) counts as a failed download.
    const bool catalogueShown = !noFile && setBannerGifImageWithURL(file);
    if (!catalogueShown && houseBannerOnShow && catalogueAnswered()) {
        // The catalogue has answered and has no banner ready: the house banner stays (and rests).
    } else if (!catalogueShown) {
        const QStringList names = HouseBanners::standardBanners();
        const std::vector<QUrl> links = HouseBanners::urlForStandardBanners();
        const int i = int(random_() % quint32(names.size()));
        currentURL_ = links[size_t(i)];
        showingCatalogueBanner_ = false;
        setBannerGifImageWithName(names[i]);
    } else {
        if (!bannerInfo_.isEmpty() && logger_)
            logger_->logEventWithURL(Catalogue::url(bannerInfo_, kBannerImpStatURL).value_or(QUrl()));
        currentURL_ = downloader_->linkBannerURL();
        showingCatalogueBanner_ = true;
    }

    lastInterval_ = bannerInfo_.isEmpty() ? kDefaultIntervalSeconds : intervalFor(bannerInfo_);
    QPointer<BannerController> self(this);
    bannerSwapTimer_ = timers_.schedule(qint64(lastInterval_) * 1000, [self] {
        if (self)
            self->swapBanners();
    });
}

void BannerController::setBannerGifImageWithName(const QString& name)
{
    selectBanner_ = name;
    const QString picture = HouseBanners::bannerFromName(name);
    // The house pictures are the library's own, whatever height the host gives the banner.
    bannerImage_->setLargestDrawnSize({});
    const bool shown = !picture.isEmpty() && (showsPicture(picture) || showPicture(picture));
    if (!shown)
        bannerImage_->clearPicture();
    view_->setVisible(shown);
    updateBannerConstraint();
}

bool BannerController::setBannerGifImageWithURL(const QUrl& file)
{
    bannerImage_->setLargestDrawnSize(largestDrawnSize());
    const QString path = file.toLocalFile();
    if (!showsPicture(path) && !showPicture(path))
        return false;
    const QVariantMap current = downloader_ ? downloader_->bannerInfo() : QVariantMap();
    const QString name = Catalogue::text(current, kMainNameKey);
    selectBanner_ = name.isEmpty() ? QStringLiteral("Web Banner") : name;
    view_->setVisible(true);
    updateBannerConstraint();
    return true;
}

QSize BannerController::largestDrawnSize() const
{
    const QWidget* superview = view_ ? view_->parentWidget() : nullptr;
    return {superview ? superview->width() : 0, std::max(1, int(std::lround(height_)))};
}

// Whether a catalogue (or the ad cache's copy of one) is at hand.
bool BannerController::catalogueAnswered() const
{
    const std::optional<QVariantMap> catalogue = downloader_ ? downloader_->replyJSON() : std::nullopt;
    return catalogue && !catalogue->isEmpty();
}

// Whether the picture on show comes from the file at `path`, unchanged since it was read.
bool BannerController::showsPicture(const QString& path) const
{
    if (!bannerImage_->hasPicture() || bannerImage_->picturePath() != path)
        return false;
    const QFileInfo info(path);
    return info.size() == shownSize_ && info.lastModified() == shownModified_;
}

bool BannerController::showPicture(const QString& path)
{
    const QFileInfo info(path);
    if (!bannerImage_->setPictureFile(path))
        return false;
    shownSize_ = info.size();
    shownModified_ = info.lastModified();
    return true;
}

void BannerController::goToBannerURL()
{
    // A house banner's click is not the recorded catalogue entry's click: the learner never saw that ad.
    if (showingCatalogueBanner_ && !bannerInfo_.isEmpty() && logger_)
        logger_->logEventWithURL(Catalogue::url(bannerInfo_, kBannerClickURL).value_or(QUrl()));
    StoreLinks::open(currentURL_);
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(ZAVclickForBanner),
                                                       {{QStringLiteral("object"), selectBanner_}});
}

}  // namespace brevalo
