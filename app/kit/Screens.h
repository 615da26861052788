#pragma once

#include <QString>

class QAbstractButton;
class QObject;
class QStackedWidget;

namespace wm {

// What the shell and the other screens may call on the test screen. The shared state holds the screen
// by this interface, so no screen includes another.
class TestScreen {
public:
    virtual ~TestScreen() = default;

    virtual void startTest(const QString& name, qint64 numberOfClass) = 0;
    virtual void setQuiz() = 0;
    // `sender` is the button or field that answers; anything else answers nothing.
    virtual void checkAnswer(QObject* sender) = 0;
    [[nodiscard]] virtual bool enabledAnswer() const = 0;
    virtual void skipQuestion() = 0;
    virtual void restartTest() = 0;
    virtual void restartTestInFinal() = 0;
    virtual void nextTestAction(QObject* sender) = 0;
    virtual void setFinal() = 0;

    [[nodiscard]] virtual QString levelName() const = 0;
    [[nodiscard]] virtual qint64 numberClass() const = 0;
    [[nodiscard]] virtual float percentRightAnswer() const = 0;
    // The button of answer tile `number` (1 to 4), or null.
    [[nodiscard]] virtual QAbstractButton* answerButton(int number) const = 0;
    [[nodiscard]] virtual QAbstractButton* nextBtn() const = 0;
};

// The welcome scene and mode menu.
class ModeMenuScreen {
public:
    virtual ~ModeMenuScreen() = default;

    virtual void setMenu() = 0;
    // Its pages are the ModeMenuPage ones (kit/Navigation.h).
    [[nodiscard]] virtual QStackedWidget* tabView() const = 0;
};

// The class menu of one mode.
class ClassMenuScreen {
public:
    virtual ~ClassMenuScreen() = default;

    virtual void setMenuLevel(const QString& nameLevel) = 0;
};

}  // namespace wm
