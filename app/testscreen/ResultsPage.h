#pragma once

#include "engine/AnswerReview.h"
#include "engine/TestResults.h"

#include <platform/TimerService.h>

#include <QRect>
#include <QWidget>

class QLabel;
class QTextEdit;

namespace wm {

class ProgressBar;
class colorButton;

// The results scene of the test screen: the percentage with its bar and grade, the completion text, the
// recommendation or unlock hint, the next button, and the two review lists. It draws what the engine
// settled; it decides nothing. The layout is fixed in logical pixels.
class ResultsPage : public QWidget {
    Q_OBJECT

public:
    explicit ResultsPage(QWidget* parent = nullptr);

    // The layout.
    static constexpr QSize kSize{960, 560};
    static constexpr QRect kCompletedLabel{40, 36, 340, 36};
    static constexpr QRect kPercentLabel{40, 80, 340, 100};
    static constexpr QRect kProgressBar{60, 192, 300, 12};
    static constexpr QRect kGradeLabel{40, 216, 340, 64};
    static constexpr QRect kFinalResultLabel{40, 292, 340, 60};
    static constexpr QRect kNextButton{100, 372, 220, 44};
    static constexpr QRect kWrongTextView{420, 36, 500, 230};
    static constexpr QRect kRightTextView{420, 290, 500, 230};

    [[nodiscard]] QLabel* percentLabel() const { return percentLabel_; }
    [[nodiscard]] ProgressBar* finalProgresView() const { return finalProgresView_; }
    [[nodiscard]] QLabel* completedLabel() const { return completedLabel_; }
    [[nodiscard]] QLabel* finalResultLevelsLabel() const { return finalResultLevelsLabel_; }
    [[nodiscard]] colorButton* nextBtn() const { return nextBtn_; }
    [[nodiscard]] QLabel* gradeLabel() const { return gradeLabel_; }
    [[nodiscard]] QTextEdit* wrongTextView() const { return wrongTextView_; }
    [[nodiscard]] QTextEdit* rightTextView() const { return rightTextView_; }

    // The bar animates on this service (tests give a virtual one). Not owned.
    void setTimerService(platform::TimerService& timers);

    // The percentage and its colour, the bar (its fill animation starts), the texts, the next button's
    // title and visibility, and the grade.
    void drawResult(const TestResult& result);
    // Empties both review views and writes the lists.
    void writeReview(const Review& review);

protected:
    // A hidden bar is never drawn, and only a drawing ends its animation: finish it here.
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* completedLabel_;
    QLabel* percentLabel_;
    ProgressBar* finalProgresView_;
    QLabel* gradeLabel_;
    QLabel* finalResultLevelsLabel_;
    colorButton* nextBtn_;
    QTextEdit* wrongTextView_;
    QTextEdit* rightTextView_;
};

}  // namespace wm
