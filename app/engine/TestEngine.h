#pragma once

#include "engine/AnswerJudge.h"
#include "engine/AnswerReview.h"
#include "engine/QuestionLine.h"
#include "engine/RandomSource.h"
#include "engine/TestResults.h"
#include "engine/TestRun.h"

#include <platform/TimerService.h>

#include <functional>

namespace wm {

class UsageMessageSink;

// The test screen's engine: starts test runs from the content files, hands out the question on screen,
// judges and records answers, decides what comes next and schedules it, and settles the results. It owns
// no widget; the screen draws what it is told and calls back in. Main thread only.
//
// Every run gets a new run number. The steps scheduled after an answer or a skip belong to the run that
// scheduled them and do nothing once another run has started; the screen checks `isCurrentRun` in its own
// delayed steps the same way.
class TestEngine {
public:
    struct Steps {
        // Show the next open question: the screen's presentation, which calls `presentNextQuestion`.
        std::function<void()> showQuestion;
        // Open the results scene, which calls `finish`.
        std::function<void()> showResults;
    };

    enum class StartResult { started, noQuestions };
    enum class NextAction { recommendation, nextClass, none };

    struct Final {
        TestResult result;
        Review review;
    };

    static constexpr qint64 answerPauseMs = 1000;
    static constexpr qint64 skipPauseMs = 0;

    explicit TestEngine(UsageMessageSink& reporter, RandomSource& random = RandomSource::system(),
                        platform::TimerService& timers = platform::TimerService::system());
    ~TestEngine();
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    void setSteps(Steps steps) { steps_ = std::move(steps); }

    // Starts a run of the mode `name` (class `numberOfClass`) or of the placement test ("FirstTest", 0):
    // records the test in the navigation state (a class test also sets the state `test`), resets the run
    // and selects its questions; a run whose results were still due is settled first. `noQuestions` when
    // the content is missing or holds no usable question for it; the screen then leaves for the menu.
    StartResult startTest(const QString& name, qint64 numberOfClass);
    // The confirmed restart during a test: the same test again, then the restart usage message. A
    // repeated placement test runs in the state `firstTest`, also when the results came under the sheet.
    StartResult restartTest();
    // The restart from the results scene: the same test again, no message. A repeated placement test
    // runs in the state `firstTest`, as it does when started from the menus.
    StartResult restartTestInFinal();
    // The results scene's next action: after the placement test posts "setRecommendLevel"; after classes
    // 1 to 4 starts the next class (its start result in `started`); after class 5 does nothing.
    NextAction nextTestAction(StartResult* started = nullptr);

    [[nodiscard]] quint64 runNumber() const { return runNumber_; }
    [[nodiscard]] bool isCurrentRun(quint64 run) const { return run == runNumber_; }
    [[nodiscard]] const TestRun& run() const { return run_; }
    [[nodiscard]] bool isPlacementTest() const;

    // The next open question becomes the one on screen (the navigation state follows its index).
    // Returns its index, or −1 when none is open.
    qint64 presentNextQuestion();
    [[nodiscard]] QuestionLine currentQuestion() const { return QuestionLine(run_.currentLine()); }
    // The four choices of the question on screen in a fresh random order; empty for other kinds.
    [[nodiscard]] QStringList dealChoices();
    // The words of the sentence on screen in a fresh random order; empty for other kinds.
    [[nodiscard]] QStringList dealWords();
    // True exactly while a shown question waits for its answer.
    [[nodiscard]] bool enabledAnswer() const { return run_.isQuestionOpen(); }

    // A chosen tile's text, for a choice question. `notJudged` when no choice question is open.
    Verdict answerChoice(const QString& label);
    // A typed answer or a built sentence. `notJudged` when empty or when no such question is open.
    Verdict answerTyped(const QString& text);
    // Leaves the open question open and moves on at once. False when no open question is on screen.
    bool skipQuestion();

    // The results of the finished run: percentage, texts, recommendation or best result, review lists,
    // usage messages. Marks the run's results settled. A class result that beats the stored one is kept,
    // and saved to the defaults file at once, as soon as the last answer is judged, before the pause that
    // leads to the results.
    Final finish();
    // Whether the current run's results have been settled (true before the first run).
    [[nodiscard]] bool isSettled() const { return settledRun_ == runNumber_; }
    // Whether every question of the current run is answered and its results wait for their step.
    [[nodiscard]] bool resultsDue() const { return resultsScheduled_ && !isSettled(); }
    // Settles the results that are due without showing them: a run left, or the program quitting, in the
    // pause after its last answer sends its messages (its best result is kept already). False when none
    // were due.
    bool settleDueResults();

private:
    void judged(Verdict verdict, const QString& given);
    void nextQuestion(qint64 delayMs);
    // Writes the finished class run's result to disk where it beats the stored one, before the results.
    void writeBestResultAhead();

    UsageMessageSink& reporter_;
    RandomSource& random_;
    platform::TimerService& timers_;
    Steps steps_;
    TestRun run_;
    quint64 runNumber_ = 0;
    quint64 settledRun_ = 0;
    // The results step of the current run has been scheduled.
    bool resultsScheduled_ = false;
    platform::TimerService::TimerId pending_ = 0;
};

}  // namespace wm
