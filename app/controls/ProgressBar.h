#pragma once

#include "controls/BackingLayer.h"

#include <platform/TimerService.h>

#include <QColor>
#include <QWidget>

namespace wm {

// A horizontal bar whose coloured band grows from the left edge to `value` percent, one step every 10 ms
// after setProgres(). The band is red for 0 < value < 75 and blue otherwise, or blue whenever `colorFlag`
// is set. The timer belongs to the bar: it ends with the bar, when the band reaches `value` at a drawing,
// and when the bar has no width.
class ProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(bool timer READ hasTimer)
    Q_PROPERTY(double percent READ percent WRITE setPercent)
    Q_PROPERTY(bool colorFlag READ colorFlag WRITE setColorFlag)
    Q_PROPERTY(double onePercent READ onePercent WRITE setOnePercent)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)

public:
    explicit ProgressBar(QWidget* parent = nullptr);
    ~ProgressBar() override;

    static constexpr qint64 kTickMs = 10;
    static const QColor kRed;
    static const QColor kBlue;

    // Plain values: setting them requests no redraw.
    [[nodiscard]] double value() const { return value_; }
    void setValue(double value) { value_ = value; }
    [[nodiscard]] double percent() const { return percent_; }
    void setPercent(double percent) { percent_ = percent; }
    [[nodiscard]] bool colorFlag() const { return colorFlag_; }
    void setColorFlag(bool flag) { colorFlag_ = flag; }
    [[nodiscard]] double onePercent() const { return onePercent_; }
    void setOnePercent(double onePercent) { onePercent_ = onePercent; }

    // Background: written to the layer when the bar has one; no redraw.
    [[nodiscard]] QColor color() const { return color_; }
    void setColor(const QColor& color);
    [[nodiscard]] qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);

    [[nodiscard]] bool hasTimer() const { return timer_ != 0; }
    // Stops a running animation; callers that restart one set `percent` to -1 themselves.
    void invalidateTimer();
    // Ends a running animation with the band standing at `value`, without a redraw; a bar at rest is left
    // as it is. A hidden bar is never drawn, so its animation would never see its end and tick on.
    void finishAnimation();

    // Starts the band from the start position (-1); a running animation restarts on its own timer.
    Q_INVOKABLE void setProgres();
    // One step of the animation.
    void colorProgres();

    [[nodiscard]] QColor bandColor() const;
    [[nodiscard]] const BackingLayer& layer() const { return layer_; }

    // The timer service the animation runs on (tests give a virtual one). Not owned.
    void setTimerService(platform::TimerService& timers);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BackingLayer layer_;
    double value_ = 0;
    double percent_ = -1;
    bool colorFlag_ = false;
    double onePercent_ = 0;
    QColor color_;
    qreal cornerRadius_ = 0;
    platform::TimerService* timers_;
    platform::TimerService::TimerId timer_ = 0;
};

}  // namespace wm
