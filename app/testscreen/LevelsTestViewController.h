#pragma once

#include "kit/Alert.h"
#include "kit/Screens.h"
#include "kit/ViewController.h"

#include "engine/TestEngine.h"

#include "state/StateApp.h"

#include <platform/TimerService.h>

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace wm {

class AnswerView;
class CellButton;
class ChalkLine;
class Image;
class ImageQuestionView;
class PageControl;
class RLButton;
class SentenceBoard;
class ResultsPage;

// The test screen and its results scene: tab 1 of the main content. It draws what the test engine says
// and hands the learner's answers, skips and restarts to it; the engine decides. Every outlet is a child
// whose object name is the outlet's name. Main thread only.
class LevelsTestViewController : public ViewController, public TestScreen {
    Q_OBJECT

public:
    // The engine's usage messages go to `reporter`; shuffles draw from `random`; every delayed step runs on
    // `timers`. None is owned.
    LevelsTestViewController(UsageMessageSink& reporter, RandomSource& random, platform::TimerService& timers,
                             QWidget* parent = nullptr);
    // The system's random numbers and timers.
    explicit LevelsTestViewController(UsageMessageSink& reporter, QWidget* parent = nullptr);
    ~LevelsTestViewController() override;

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

    // The sentence board: builds the word tiles of the sentence on screen into `lootBox` and shows its two
    // panels; for a typed-answer question (`isDnD` true) the board stays hidden.
    void generateDndObjects(bool isDnD);
    // The sentence built on the board so far: the placed words, left to right.
    [[nodiscard]] const QString& dropResult() const;
    [[nodiscard]] SentenceBoard* board() const { return board_; }

    // `okButtonInput` is usable exactly while the typed-answer field holds text.
    void controlTextDidChange();

    [[nodiscard]] const TestEngine& engine() const { return engine_; }
    // The tiles `answer1` to `answer4`, set when the view loads.
    [[nodiscard]] const QList<AnswerView*>& arrayAnswers() const { return arrayAnswers_; }
    [[nodiscard]] const QList<ImageQuestionView*>& arrayInageQuestion() const { return arrayInageQuestion_; }
    // The open restart sheet, or null.
    [[nodiscard]] Alert* restartSheet() const { return restartSheet_; }

    // The font of the screen's texts and of the typed-answer field.
    static inline const QString chalkBoard = QStringLiteral("Chalkboard");

protected:
    void viewDidLoad() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The board's drags: the tiles and panels leave the mouse to the screen.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildQuestionPage(QWidget* page);
    void buildResultsPage(ResultsPage* page);
    void setUpTheme();

    // What every way of starting a run does once the engine has started it.
    void beginRun(TestEngine::StartResult started);
    // A test with nothing to show leaves for the menu it came from.
    void leaveForMenu();
    // Whether a delayed step of the current run may still act: the learner has not left the test.
    [[nodiscard]] bool isStillInTest() const;
    // Leaving the test, or quitting, in the pause after the last answer settles the results unseen.
    void observeLeaving();

    void writeChoices();
    void showPanelsOfKind();

    void answerWithTile(RLButton* button);
    void answerWithText(const QString& given);
    // Clears the four tiles' flags once an answer has been judged.
    void closeTiles();
    void markAnswered(qint64 index);
    void playVerdict(Verdict verdict);
    // Disables the typed-answer field and enables it again a second later, whatever happens meanwhile.
    void holdFieldDisabled();
    // Gives the keyboard to the screen itself, where no key does anything, while no control should have it.
    void parkFocus();
    // The typed-answer field takes the keyboard back while it is on screen and the question open.
    void focusTypedField();
    // Routes a click of an answer button, counted only if it was pressed on the question still shown.
    void connectAnswerButton(QAbstractButton* button);

    void later(qint64 delayMs, std::function<void()> step);

    TestEngine engine_;
    platform::TimerService& timers_;

    // Question page.
    QLabel* questionLabelBP_;
    QLabel* questionLabelDD_;
    QLabel* questionLabel_;
    QLabel* numberQuestionLabel_;
    QLabel* classLabel_;
    QWidget* questionBigPic_;
    QWidget* questionDragDrop_;
    QWidget* questionFourPic_;
    QWidget* answerOkButton_;
    QWidget* answerInputText_;
    QWidget* answerFourVariant_;
    Image* inputBG_;
    QLineEdit* inputAnswer_;
    AnswerView* answer1_;
    AnswerView* answer2_;
    AnswerView* answer3_;
    AnswerView* answer4_;
    ImageQuestionView* imageQuestionView0_;
    ImageQuestionView* imageQuestionView1_;
    ImageQuestionView* imageQuestionView2_;
    ImageQuestionView* imageQuestionView3_;
    ImageQuestionView* imageQuestionView4_;
    CellButton* okButton_;
    CellButton* okButtonInput_;

    // Results page and the whole screen.
    ResultsPage* resultsPage_;
    ChalkLine* horizontalLine_;
    ChalkLine* verticalLine_;
    CellButton* nextBtn_;
    QStackedWidget* tabView_;
    PageControl* pageControl_;
    QWidget* lootBox_;

    // The board in `lootBox`, whose sentence the sentence panel's OK button answers.
    SentenceBoard* board_;

    QList<AnswerView*> arrayAnswers_;
    QList<ImageQuestionView*> arrayInageQuestion_;

    // The state the current run started in; its delayed steps act only while the state is still that.
    StateApp runState_ = StateApp::test;
    // Counts the questions shown, so that a step or a press belongs to the question it was made for.
    quint64 questionSerial_ = 0;
    quint64 pressedSerial_ = 0;
    QPointer<Alert> restartSheet_;
};

}  // namespace wm
