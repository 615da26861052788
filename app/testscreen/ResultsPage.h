#pragma once

#include "engine/AnswerReview.h"
#include "engine/TestResults.h"

#include <platform/TimerService.h>

#include <QWidget>

class QLabel;
class QTextEdit;

namespace wm {

class CellButton;
class ProgressBar;

// The results scene of the test screen: the percentage with its bar and grade, the completion text, the
// recommendation or unlock hint, the next button, and the two review lists. It draws what the engine
// settled; it decides nothing. Its layout is fixed in logical pixels (TestScreenLayout.h).
class ResultsPage : public QWidget {
    Q_OBJECT

public:
    explicit ResultsPage(QWidget* parent = nullptr);

    [[nodiscard]] QLabel* percentLabel() const { return percentLabel_; }
    [[nodiscard]] ProgressBar* finalProgresView() const { return finalProgresView_; }
    [[nodiscard]] QLabel* completedLabel() const { return completedLabel_; }
    [[nodiscard]] QLabel* finalResultLevelsLabel() const { return finalResultLevelsLabel_; }
    [[nodiscard]] CellButton* nextBtn() const { return nextBtn_; }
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
    CellButton* nextBtn_;
    QTextEdit* wrongTextView_;
    QTextEdit* rightTextView_;
};

}  // namespace wm
