#pragma once

#include "engine/AnswerJudge.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wm {

// Whether a question of the running test has been answered; the question-dot row shows one per question.
enum class QuestionState { notanswered, answered };

// Where the test goes after an answer or a skip.
enum class NextStep { question, results };

// The state of one test run: its questions in the order of presentation, the question on screen and the
// answer bookkeeping. Indexes are positions in `questionArray()`.
class TestRun {
public:
    // A new run of the named test: question on screen −1, counters and lists emptied, no questions yet.
    void reset(const QString& levelName, qint64 numberClass);
    // The run's questions, every one open.
    void setQuestions(const QStringList& questions);

    [[nodiscard]] const QString& levelName() const { return levelName_; }
    [[nodiscard]] qint64 numberClass() const { return numberClass_; }
    [[nodiscard]] const QStringList& questionArray() const { return questionArray_; }
    [[nodiscard]] qint64 questionCount() const { return questionArray_.size(); }
    [[nodiscard]] qint64 numberQuestion() const { return numberQuestion_; }
    [[nodiscard]] const QString& rightAnswer() const { return rightAnswer_; }
    [[nodiscard]] qint64 rightCounter() const { return rightCounter_; }
    [[nodiscard]] float percentRightAnswer() const { return percentRightAnswer_; }
    [[nodiscard]] const QList<qint64>& rightAnswersArray() const { return rightAnswersArray_; }
    [[nodiscard]] const QList<qint64>& wrongAnswersArray() const { return wrongAnswersArray_; }
    [[nodiscard]] const QStringList& givedWrongAnswersArray() const { return givenWrongAnswers_; }
    [[nodiscard]] const QList<QuestionState>& states() const { return states_; }

    // True when no question is open (also for a run without questions).
    [[nodiscard]] bool allQuestionsAnswered() const { return allQuestionsAnswered(states_); }
    // The index of the last open question; 0 when none is open.
    [[nodiscard]] qint64 lastAnswerIndex() const { return lastAnswerIndex(states_); }
    // The first open question from `oldNumber` on; `oldNumber` itself when none is.
    [[nodiscard]] qint64 numberQuestion(qint64 oldNumber) const { return numberQuestion(states_, oldNumber); }

    [[nodiscard]] static bool allQuestionsAnswered(const QList<QuestionState>& states);
    [[nodiscard]] static qint64 lastAnswerIndex(const QList<QuestionState>& states);
    [[nodiscard]] static qint64 numberQuestion(const QList<QuestionState>& states, qint64 oldNumber);
    // True from the moment a question is shown until an answer to it is judged.
    [[nodiscard]] bool isQuestionOpen() const { return questionOpen_; }
    // A skip acts only on a shown question that is still open.
    [[nodiscard]] bool canSkip() const;
    // The raw line of the question on screen, or "" when none is.
    [[nodiscard]] QString currentLine() const;

    // Moves to the next open question after the one on screen (wrapping is decided by `decideNext`) and
    // opens it. Returns its index, or −1 when no question is open after the current one.
    qint64 presentNext();
    // What follows an answer or a skip. When the open questions all lie at or before the current one,
    // the question on screen becomes −1 at once, so the next one shown is the first open question.
    NextStep decideNext();
    // Records a judged answer to the question on screen and closes it; `notJudged` records nothing.
    void record(Verdict verdict, const QString& given);
    void setPercentRightAnswer(float percent) { percentRightAnswer_ = percent; }
    // Puts the answer lists in question order, each given answer staying with its question.
    void sortAnswerLists();

private:
    [[nodiscard]] bool isValidIndex(qint64 index) const { return index >= 0 && index < questionArray_.size(); }

    QString levelName_;
    qint64 numberClass_ = 0;
    QStringList questionArray_;
    qint64 numberQuestion_ = 0;
    QString rightAnswer_;
    qint64 rightCounter_ = 0;
    float percentRightAnswer_ = 0;
    QList<qint64> rightAnswersArray_;
    QList<qint64> wrongAnswersArray_;
    QStringList givenWrongAnswers_;
    QList<QuestionState> states_;
    bool questionOpen_ = false;
};

}  // namespace wm
