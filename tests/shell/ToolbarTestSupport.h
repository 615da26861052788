#pragma once

// The main window with screens that do what a test tells them and log what the shell asks of them, the
// reporter's events file read back, and a watcher of tabs and state posts.

#include "ShellTestSupport.h"

#include "shell/WindowController.h"
#include "state/StateApp.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>

#include <array>
#include <memory>

namespace wm {

class MainWindow;

// A test screen whose answers, results and mode name the test sets; it logs every call from the shell.
class ScriptedTestScreen : public RecordingTestScreen {
public:
    ScriptedTestScreen();

    bool answersOpen = false;
    // Whether the question on screen is answered with the tiles; false for a typed or sentence question.
    bool choiceQuestion = true;
    float percent = 0;
    qint64 classNumber = 0;
    QString testName;
    // The typed-answer field, which usually holds the focus during a test.
    QLineEdit* typedAnswer;

    void checkAnswer(QObject* sender) override;
    [[nodiscard]] bool enabledAnswer() const override { return answersOpen; }
    void skipQuestion() override { logEvent(QStringLiteral("skipQuestion")); }
    void restartTest() override { logEvent(QStringLiteral("restartTest")); }
    void restartTestInFinal() override { logEvent(QStringLiteral("restartTestInFinal")); }
    void nextTestAction(QObject* sender) override;
    [[nodiscard]] QString levelName() const override { return testName; }
    [[nodiscard]] qint64 numberClass() const override { return classNumber; }
    [[nodiscard]] float percentRightAnswer() const override { return percent; }
    [[nodiscard]] QAbstractButton* answerButton(int number) const override;
    [[nodiscard]] QAbstractButton* nextBtn() const override { return next_; }

private:
    std::array<QPushButton*, 4> answers_{};
    QPushButton* next_;
};

// Logs "setMenu page <n>" with the page its tab view shows.
class ScriptedModeMenu : public RecordingModeMenu {
public:
    void setMenu() override;
};

// Hands out the scripted screens and keeps every preferences controller it made.
class ToolbarStoryboard : public RecordingStoryboard {
public:
    QList<QPointer<ViewController>> preferences;

protected:
    ViewController* makeTestScreen() override { return new ScriptedTestScreen; }
    ViewController* makeModeMenu() override { return new ScriptedModeMenu; }
    ViewController* makePreferences() override;
};

// The main window loaded and shown, the screens published, the reporter writing into the test's folder;
// tab changes log "tab <n>", state posts "toolbar <state>", sounds "play <file>".
class ShellWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Override to hand in another window controller.
    virtual std::unique_ptr<WindowController> makeController(ToolbarStoryboard& storyboard);

    [[nodiscard]] ScriptedTestScreen* testScreen() const;
    [[nodiscard]] QMenu* testMenu() const { return controller->testMenu(); }
    [[nodiscard]] QAction* item(const char* operation) const;
    // The names of the reporter's custom events so far.
    [[nodiscard]] static QStringList messages();
    static void setState(StateApp state);

    std::shared_ptr<LoggingAudioBackend> backend;
    FakeServices* services = nullptr;
    ToolbarStoryboard storyboard;
    std::unique_ptr<WindowController> controller;
    MainWindow* window = nullptr;
    QObject watcher;
};

}  // namespace wm
