#pragma once

#include "controls/kit/Screens.h"
#include "controls/kit/ViewController.h"

namespace wm {

// The test screen and its results scene: tab 1 of the main content.
class LevelsTestViewController : public ViewController, public TestScreen {
    Q_OBJECT

public:
    explicit LevelsTestViewController(QWidget* parent = nullptr);

    void startTest(const QString& name, qint64 numberOfClass) override;
    void setQuiz() override;
    void checkAnswer(QObject* sender) override;
    [[nodiscard]] bool enabledAnswer() const override;
    void skipQuestion() override;
    void restartTest() override;
    void restartTestInFinal() override;
    void nextTestAction(QObject* sender) override;
    void setFinal() override;

    [[nodiscard]] QString levelName() const override;
    [[nodiscard]] qint64 numberClass() const override;
    [[nodiscard]] float percentRightAnswer() const override;
    [[nodiscard]] QAbstractButton* answerButton(int number) const override;
    [[nodiscard]] QAbstractButton* nextBtn() const override;
};

}  // namespace wm
