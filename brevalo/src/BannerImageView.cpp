#include "BannerImageView.h"

#include "Services.h"

#include <platform/WindowVisibility.h>

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstring>

namespace brevalo {

namespace {

// A frame delay below this is taken as the common "as fast as possible" and shown for 100 ms, as browsers do.
constexpr int kShortestDelayMs = 20;
constexpr int kDefaultDelayMs = 100;

// The smallest rectangle holding every pixel in which two pictures of one size differ.
QRect differingPart(const QImage& before, const QImage& after)
{
    if (before.size() != after.size() || before.format() != after.format())
        return after.rect();
    const int width = after.width();
    const auto rowDiffers = [&](int y) {
        return std::memcmp(before.constScanLine(y), after.constScanLine(y), size_t(width) * 4) != 0;
    };
    int top = 0;
    while (top < after.height() && !rowDiffers(top))
        ++top;
    if (top == after.height())
        return {};
    int bottom = after.height() - 1;
    while (bottom > top && !rowDiffers(bottom))
        --bottom;
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const auto* a = reinterpret_cast<const quint32*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const quint32*>(after.constScanLine(y));
        for (int x = 0; x < left; ++x) {
            if (a[x] != b[x]) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x > right; --x) {
            if (a[x] != b[x]) {
                right = x;
                break;
            }
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

BannerImageView::BannerImageView(QWidget* parent) : QWidget(parent), timers_(Services::current().timerService())
{
    setAttribute(Qt::WA_TranslucentBackground);
}

BannerImageView::~BannerImageView()
{
    stopTimer();
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
}

double BannerImageView::cornerRadius(double height)
{
    return 4.0 > 0.1 * height ? 2.0 : 4.0;
}

bool BannerImageView::picturePasses(const QSize& size, int frameCount, const QSize& largestDrawn)
{
    if (size.isEmpty() || frameCount > kMostFrames)
        return false;
    if (largestDrawn.height() <= 0)
        return true;
    const double height = largestDrawn.height();
    double width = height * size.width() / size.height();
    if (largestDrawn.width() > 0)
        width = std::min(width, double(largestDrawn.width()));
    return size.width() <= kMostPictureScale * std::max(width, 1.0) && size.height() <= kMostPictureScale * height;
}

bool BannerImageView::setPictureFile(const QString& path)
{
    // The picture on show stays until the new one has passed: judged first by what the file declares,
    // before any frame is decoded, then by its first frame.
    QImageReader candidate(path);
    const QSize size = candidate.size();
    if (!candidate.canRead() || !picturePasses(size, candidate.imageCount(), largestDrawnSize_))
        return false;
    if (!this->size().isEmpty())
        candidate.setScaledSize(this->size());
    if (candidate.read().isNull())
        return false;

    clearPicture();
    path_ = path;
    reader_ = openReader();
    readerNext_ = 0;
    pictureSize_ = size;
    // Qt gives -1 for a picture that loops forever and 0 for one shown once.
    const int loops = reader_->loopCount();
    loopsLeft_ = loops < 0 ? -1 : loops;
    update();
    scheduleNext();
    return true;
}

void BannerImageView::clearPicture()
{
    stopTimer();
    reader_.reset();
    dropFrames();
    frameCount_ = -1;
    current_ = 0;
    pictureSize_ = {};
    path_.clear();
    update();
}

void BannerImageView::setAnimates(bool animates)
{
    animates_ = animates;
    if (animates)
        scheduleNext();
    else
        stopTimer();
}

std::unique_ptr<QImageReader> BannerImageView::openReader() const
{
    auto reader = std::make_unique<QImageReader>(path_);
    // Each frame comes at the size it is drawn at, whatever the picture's own.
    if (!size().isEmpty())
        reader->setScaledSize(size());
    return reader;
}

bool BannerImageView::isResting() const
{
    return reader_ && loopsLeft_ == 0 && frameCount_ > 0 && current_ == frameCount_ - 1;
}

void BannerImageView::setCovered(bool covered)
{
    if (covered_ == covered)
        return;
    covered_ = covered;
    if (covered) {
        stopTimer();
    } else {
        update();
        scheduleNext();
    }
}

// Shown, not covered, and its window on screen.
bool BannerImageView::canBeSeen() const
{
    return isVisible() && !covered_ && platform::windowCanBeSeen(this);
}

void BannerImageView::restartReader()
{
    if (!reader_)
        return;
    reader_ = openReader();
    readerNext_ = 0;
}

bool BannerImageView::decodeNext(Frame& frame)
{
    const QImage picture = reader_->read();
    if (picture.isNull())
        return false;
    ++readerNext_;
    const int delay = reader_->nextImageDelay();
    frame.delayMs = delay < kShortestDelayMs ? kDefaultDelayMs : delay;
    frame.image = drawnAtViewSize(picture);
    frame.changed = QRect();
    return true;
}

QImage BannerImageView::drawnAtViewSize(const QImage& picture) const
{
    if (size().isEmpty())
        return {};
    QImage drawn(size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = cornerRadius(height());
    QPainterPath clip;
    clip.addRoundedRect(QRectF(drawn.rect()), radius, radius);
    painter.setClipPath(clip);
    painter.drawImage(drawn.rect(), picture);
    return drawn;
}

// The frame with the number, read from the file when it is not kept; null past the last frame.
const BannerImageView::Frame* BannerImageView::frameAt(int number)
{
    if (!reader_ || (frameCount_ >= 0 && number >= frameCount_))
        return nullptr;
    if (!streaming_) {
        if (readerNext_ != int(frames_.size())) {
            restartReader();
            frames_.clear();
        }
        while (int(frames_.size()) <= number) {
            Frame frame;
            if (!decodeNext(frame)) {
                frameCount_ = int(frames_.size());
                return nullptr;
            }
            const qint64 bytes = frame.image.sizeInBytes() * qint64(frames_.size() + 1);
            if (bytes > kFrameCacheBytes) {
                // Too large to keep: from now on each frame is read when it is shown.
                streaming_ = true;
                frames_.clear();
                streamed_ = std::move(frame);
                streamedNumber_ = readerNext_ - 1;
                return streamedNumber_ == number ? &streamed_ : frameAt(number);
            }
            frames_.push_back(std::move(frame));
        }
        return &frames_[size_t(number)];
    }
    if (streamedNumber_ == number)
        return &streamed_;
    if (readerNext_ > number)
        restartReader();
    while (readerNext_ <= number) {
        if (!decodeNext(streamed_)) {
            frameCount_ = readerNext_;
            streamedNumber_ = -1;
            return nullptr;
        }
        streamedNumber_ = readerNext_ - 1;
    }
    return &streamed_;
}

void BannerImageView::advance()
{
    int next = current_ + 1;
    const Frame* frame = frameAt(next);
    if (!frame) {
        if (loopsLeft_ == 0 || frameCount_ <= 1) {
            rest();  // the last loop ended on its last frame
            return;
        }
        if (loopsLeft_ > 0)
            --loopsLeft_;
        next = 0;
        frame = frameAt(next);
        if (!frame)
            return;
    }
    Frame* kept = streaming_ ? nullptr : &frames_[size_t(next)];
    QRect changed;
    if (kept && kept->changed.isValid()) {
        changed = kept->changed;
    } else {
        changed = differingPart(shown_, frame->image);
        if (kept && !shown_.isNull())
            kept->changed = changed.isNull() ? QRect(0, 0, 0, 0) : changed;
    }
    current_ = next;
    shown_ = frame->image;
    if (!changed.isEmpty())
        update(changed);
    scheduleNext();
}

// At the end of the last loop only the frame on show is needed; the others are read again should the
// picture have to be drawn anew (a resize).
void BannerImageView::rest()
{
    if (!streaming_)
        frames_.clear();
}

void BannerImageView::scheduleNext()
{
    if (timer_ || !animates_ || !reader_ || frameCount_ == 1 || isResting() || !canBeSeen())
        return;
    const Frame* frame = frameAt(current_);
    if (!frame)
        return;
    if (shown_.isNull())
        shown_ = frame->image;
    QPointer<BannerImageView> self(this);
    timer_ = timers_.schedule(frame->delayMs, [self] {
        if (!self)
            return;
        self->timer_ = 0;
        self->advance();
    });
}

void BannerImageView::stopTimer()
{
    timers_.cancel(timer_);
    timer_ = 0;
}

void BannerImageView::dropFrames()
{
    frames_.clear();
    streaming_ = false;
    streamed_ = Frame();
    streamedNumber_ = -1;
    shown_ = QImage();
}

void BannerImageView::paintEvent(QPaintEvent* event)
{
    if (!reader_ || covered_)
        return;
    if (shown_.isNull()) {
        const Frame* frame = frameAt(current_);
        if (!frame)
            return;
        shown_ = frame->image;
        if (isResting())
            rest();
    }
    QPainter painter(this);
    painter.drawImage(event->rect(), shown_, event->rect());
    // A window comes on screen (is mapped, or restored) with a paint: the frames go on from here.
    scheduleNext();
}

void BannerImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The kept frames were drawn at the old size; they are read again as the animation goes on.
    dropFrames();
    restartReader();
    update();
}

void BannerImageView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchWindow();
    scheduleNext();
}

void BannerImageView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stopTimer();
}

void BannerImageView::watchWindow()
{
    QWidget* top = window();
    if (top == watchedWindow_)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = top;
    top->installEventFilter(this);
}

bool BannerImageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->type() == QEvent::WindowStateChange) {
        if (canBeSeen())
            scheduleNext();
        else
            stopTimer();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace brevalo
