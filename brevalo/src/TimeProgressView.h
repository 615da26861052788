#pragma once

#include <platform/TimerService.h>

#include <QColor>
#include <QWidget>

namespace brevalo {

// The countdown ring: a disc with a band of the time already run growing clockwise from the top over a
// band of the time still to run. Each tick of its timer advances it by one percent; painting only reads
// the value (Qt skips painting hidden widgets and merges repaints, so painting cannot drive it).
class TimeProgressView : public QWidget {
    Q_OBJECT
public:
    explicit TimeProgressView(QWidget* parent = nullptr, platform::TimerService* timers = nullptr);
    ~TimeProgressView() override;

    // Starts from `fromSec` of `endSec` seconds, one percent every endSec / 100 seconds. A length of 0 or
    // less shows the ring full and starts nothing.
    void startTimerFromSec(float fromSec, float endSec);
    // Halts the ring where it is.
    void stop();
    // Goes on from where the ring stands, with the same tick.
    void complite();
    void refresh();
    [[nodiscard]] double Diametr() const;

    [[nodiscard]] int val1() const { return val1_; }
    [[nodiscard]] float countSec() const { return countSec_; }
    [[nodiscard]] bool isCounting() const;

    [[nodiscard]] QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color) { backgroundColor_ = color; }
    [[nodiscard]] QColor backgroundProgressColor() const { return backgroundProgressColor_; }
    void setBackgroundProgressColor(const QColor& color) { backgroundProgressColor_ = color; }
    [[nodiscard]] QColor progressColor() const { return progressColor_; }
    void setProgressColor(const QColor& color) { progressColor_ = color; }
    [[nodiscard]] double widthBorder() const { return widthBorder_; }
    void setWidthBorder(double width) { widthBorder_ = width; }
    [[nodiscard]] double widthProgress() const { return widthProgress_; }
    void setWidthProgress(double width) { widthProgress_ = width; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startTicking();
    void step();

    platform::TimerService& timers_;
    platform::TimerService::TimerId timer_ = 0;
    int val1_ = 0;
    float countSec_ = 0;
    QColor backgroundColor_ = Qt::white;
    QColor backgroundProgressColor_ = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    QColor progressColor_ = QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3);
    double widthBorder_ = 2;
    double widthProgress_ = 4;
};

}  // namespace brevalo
