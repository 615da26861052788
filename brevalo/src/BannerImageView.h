#pragma once

#include <platform/TimerService.h>

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <memory>
#include <vector>

namespace brevalo {

// The banner's picture: an animated GIF drawn into the whole view with slightly rounded corners.
// The file is read lazily, frame by frame, as the animation reaches each frame. Each frame is kept once
// drawn at the view's size (up to a memory budget), so a running animation only copies finished frames,
// and only the part that differs from the frame before is repainted. The picture plays as often as its
// loop count says and then rests on its last frame, keeping only that one. While the view is hidden,
// covered or in a window that is not on screen (platform::windowCanBeSeen) it waits for no frame and
// draws nothing; it goes on from where it stopped once it can be seen again.
class BannerImageView : public QWidget {
    Q_OBJECT
public:
    explicit BannerImageView(QWidget* parent = nullptr);
    ~BannerImageView() override;

    // Shows the picture in the file; false, with the picture on show left as it is, when it is not a
    // picture, or one that would cost far more to draw than the banner shows of it (see picturePasses).
    bool setPictureFile(const QString& path);
    // The largest size the banner is drawn at: its height and the most width it may take (0: as wide
    // as the picture's aspect makes it). Pictures are judged against it; empty, they are judged by their
    // frame count only.
    void setLargestDrawnSize(const QSize& size) { largestDrawnSize_ = size; }
    // Whether a picture of `size` with `frameCount` frames may be shown in a banner drawn at most at
    // `largestDrawn`: neither side more than kMostPictureScale times what is drawn of it, and at most
    // kMostFrames frames.
    [[nodiscard]] static bool picturePasses(const QSize& size, int frameCount, const QSize& largestDrawn);
    static constexpr int kMostPictureScale = 4;
    static constexpr int kMostFrames = 250;
    void clearPicture();
    [[nodiscard]] bool hasPicture() const { return reader_ != nullptr; }
    [[nodiscard]] QSize pictureSize() const { return pictureSize_; }
    [[nodiscard]] QString picturePath() const { return path_; }
    // Whether the frames follow each other (on by default).
    void setAnimates(bool animates);
    [[nodiscard]] bool animates() const { return animates_; }
    // The frame on show (0 before the first).
    [[nodiscard]] int currentFrameNumber() const { return current_; }
    // Whether the picture has played all its loops and rests on its last frame.
    [[nodiscard]] bool isResting() const;
    // Something opaque lies over the whole view (the splash screen): it neither animates nor draws.
    void setCovered(bool covered);
    [[nodiscard]] bool isCovered() const { return covered_; }

    [[nodiscard]] static double cornerRadius(double height);
    // The most memory the drawn frames of one picture may take; a larger animation is drawn from the file
    // at every frame instead.
    static constexpr qint64 kFrameCacheBytes = 32LL << 20;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Frame {
        QImage image;  // drawn at the view's size, corners cut
        int delayMs = 0;
        QRect changed;  // the part that differs from the frame shown before it; null when unknown
    };

    void restartReader();
    // A reader of the file that gives the frames at the view's size.
    [[nodiscard]] std::unique_ptr<QImageReader> openReader() const;
    bool decodeNext(Frame& frame);
    const Frame* frameAt(int number);
    [[nodiscard]] QImage drawnAtViewSize(const QImage& picture) const;
    void showFrame(int number);
    void advance();
    void scheduleNext();
    void stopTimer();
    void dropFrames();
    void rest();
    [[nodiscard]] bool canBeSeen() const;
    void watchWindow();

    platform::TimerService& timers_;
    platform::TimerService::TimerId timer_ = 0;
    std::unique_ptr<QImageReader> reader_;
    int readerNext_ = 0;         // the number of the frame the reader gives next
    std::vector<Frame> frames_;  // the frames drawn so far, while they fit the budget
    bool streaming_ = false;     // the frames do not fit the budget: each is read and drawn when shown
    Frame streamed_;             // the last frame read while streaming
    int streamedNumber_ = -1;
    int frameCount_ = -1;  // known once the reader reached the end
    int loopsLeft_ = -1;   // -1: forever
    int current_ = 0;
    QImage shown_;
    QSize pictureSize_;
    QString path_;
    bool animates_ = true;
    QSize largestDrawnSize_;
    bool covered_ = false;
    QPointer<QWidget> watchedWindow_;  // the window whose minimising stops the frames
};

}  // namespace brevalo
