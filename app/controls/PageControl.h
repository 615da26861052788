#pragma once

#include "controls/Answer.h"
#include "controls/CellSlider.h"

#include <platform/TimerService.h>

#include <QList>
#include <QPointer>

namespace wm {

class PageControlSliderCell;

// The question-dot row: one dot per question of the running test, drawn by its PageControlSliderCell.
// While it is visible a light timer compares what was drawn last with `array` and the question on screen
// and asks for a redraw only when they changed, so the test screen never has to. The watch rests after
// three seconds without a change, and wakes at the next drawing pass of its window (a new question
// always brings one), at a change of its own state and when it is shown again: a row at rest costs
// nothing.
class PageControl : public CellSlider {
    Q_OBJECT
    Q_PROPERTY(QList<Answer> array READ array WRITE setArray)
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int numberOfTickMarks READ numberOfTickMarks WRITE setNumberOfTickMarks)

public:
    explicit PageControl(QWidget* parent = nullptr);
    ~PageControl() override;

    [[nodiscard]] const QList<Answer>& array() const { return array_; }
    void setArray(const QList<Answer>& array);
    // Entry `index`; the test screen marks questions with it.
    void setAnswer(qsizetype index, Answer answer);

    [[nodiscard]] double minValue() const override { return minValue_; }
    void setMinValue(double value) { minValue_ = value; }
    [[nodiscard]] double maxValue() const override { return maxValue_; }
    void setMaxValue(double value) { maxValue_ = value; }
    [[nodiscard]] int numberOfTickMarks() const { return numberOfTickMarks_; }
    void setNumberOfTickMarks(int count);

    // One `notanswered` entry per question: for 0 to the integer part of the maximum, both included.
    Q_INVOKABLE void setBlat();

    [[nodiscard]] PageControlSliderCell* dotCell() const;

    // The timer service the change watch runs on (tests give a virtual one). Not owned.
    void setTimerService(platform::TimerService& timers);
    [[nodiscard]] bool isWatching() const { return watchTimer_ != 0; }
    static constexpr qint64 kWatchIntervalMs = 100;
    static constexpr int kQuietChecksBeforeRest = 30;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startWatching();
    void stopWatching();
    void checkForChanges();
    void wakeWatch();

    QList<Answer> array_;
    double minValue_ = 0;
    double maxValue_ = 0;
    int numberOfTickMarks_ = 0;

    platform::TimerService* timers_;
    platform::TimerService::TimerId watchTimer_ = 0;
    QList<Answer> drawnArray_;
    qint64 drawnQuestion_ = -1;
    bool drawnOnce_ = false;
    int quietChecks_ = 0;
    QPointer<QWidget> watchedWindow_;  // whose drawing passes wake the watch
};

}  // namespace wm
