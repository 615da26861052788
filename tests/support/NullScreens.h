#pragma once

#include "kit/Screens.h"

namespace wm {

// A test screen that does nothing, for tests that record only the calls they care about.
class NullTestScreen : public TestScreen {
public:
    void startTest(const QString&, qint64) override {}
    void setQuiz() override {}
    void checkAnswer(QObject*) override {}
    [[nodiscard]] bool enabledAnswer() const override { return false; }
    void skipQuestion() override {}
    void restartTest() override {}
    void restartTestInFinal() override {}
    void nextTestAction(QObject*) override {}
    void setFinal() override {}
    [[nodiscard]] QString levelName() const override { return {}; }
    [[nodiscard]] qint64 numberClass() const override { return 0; }
    [[nodiscard]] float percentRightAnswer() const override { return 0; }
    [[nodiscard]] QAbstractButton* answerButton(int) const override { return nullptr; }
    [[nodiscard]] QAbstractButton* nextBtn() const override { return nullptr; }
};

}  // namespace wm
