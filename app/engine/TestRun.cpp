/*
 * Keeps the progress of one run: which questions are answered, which one is on screen, and the
 * right and wrong lists. A run goes through reset and setQuestions, then repeats presentNext,
 * record or a skip, and decideNext until no question is open. Skipped questions stay unanswered
 * and come round again after the end of the list.
 */
#include "engine/TestRun.h"

#include "engine/QuestionLine.h"

#include <QDebug>

#include <algorithm>
#include <numeric>

namespace wm {

void TestRun::reset(const QString& levelName, qint64 numberClass)
{
    levelName_ = levelName;
    numberClass_ = numberClass;
    numberQuestion_ = -1;
    rightCounter_ = 0;
    percentRightAnswer_ = 0;
    rightAnswersArray_.clear();
    wrongAnswersArray_.clear();
    givenWrongAnswers_.clear();
    questionArray_.clear();
    states_.clear();
    questionOpen_ = false;
}

void TestRun::setQuestions(const QStringList& questions)
{
    questionArray_ = questions;
    // One state per question, index for index; the lookups below rely on equal lengths.
    states_ = QList<QuestionState>(questions.size(), QuestionState::notanswered);
}

bool TestRun::allQuestionsAnswered(const QList<QuestionState>& states)
{
    return std::none_of(states.cbegin(), states.cend(),
                        [](QuestionState s) { return s == QuestionState::notanswered; });
}

// Gives 0 both when only question 0 is open and when none is, so decideNext must also ask
// allQuestionsAnswered.
qint64 TestRun::lastAnswerIndex(const QList<QuestionState>& states)
{
    qint64 last = 0;
    for (qint64 i = 0; i < states.size(); ++i) {
        if (states[i] == QuestionState::notanswered)
            last = i;
    }
    return last;
}

qint64 TestRun::numberQuestion(const QList<QuestionState>& states, qint64 oldNumber)
{
    for (qint64 i = std::max<qint64>(oldNumber, 0); i < states.size(); ++i) {
        if (states[i] == QuestionState::notanswered)
            return i;
    }
    // Nothing is open from here on; presentNext tells this from a hit by checking the index and
    // state again.
    return oldNumber;
}

bool TestRun::canSkip() const
{
    return questionOpen_ && isValidIndex(numberQuestion_) && states_[numberQuestion_] == QuestionState::notanswered;
}

QString TestRun::currentLine() const
{
    return isValidIndex(numberQuestion_) ? questionArray_[numberQuestion_] : QString();
}

qint64 TestRun::presentNext()
{
    const qint64 next = numberQuestion(numberQuestion_ + 1);
    if (!isValidIndex(next) || states_[next] != QuestionState::notanswered) {
        qWarning().noquote() << "Test: no open question to show after" << numberQuestion_;
        return -1;
    }
    numberQuestion_ = next;
    rightAnswer_ = QuestionLine(questionArray_[next]).rightAnswer();
    questionOpen_ = true;
    return next;
}

// With three questions, the first skipped and the others answered, the position is 2 and the last
// open index 0. The position then goes back to -1, so that presentNext searches from 0 and finds
// the skipped one.
NextStep TestRun::decideNext()
{
    if (numberQuestion_ < lastAnswerIndex())
        return NextStep::question;
    if (!allQuestionsAnswered()) {
        numberQuestion_ = -1;
        return NextStep::question;
    }
    return NextStep::results;
}

void TestRun::record(Verdict verdict, const QString& given)
{
    // A second answer to the same question is dropped here, so no question counts twice.
    if (verdict == Verdict::notJudged || !canSkip())
        return;
    if (verdict == Verdict::right) {
        ++rightCounter_;
        rightAnswersArray_.append(numberQuestion_);
    } else {
        wrongAnswersArray_.append(numberQuestion_);
        givenWrongAnswers_.append(given);
    }
    states_[numberQuestion_] = QuestionState::answered;
    questionOpen_ = false;
}

// Wrong indices and given answers are parallel lists, so both are rebuilt from one sorted order:
// indices 4, 1 with answers "a", "b" become 1, 4 with "b", "a".
void TestRun::sortAnswerLists()
{
    QList<qsizetype> order(wrongAnswersArray_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](qsizetype a, qsizetype b) { return wrongAnswersArray_[a] < wrongAnswersArray_[b]; });
    QList<qint64> wrong;
    QStringList given;
    for (qsizetype i : order) {
        wrong.append(wrongAnswersArray_[i]);
        given.append(givenWrongAnswers_.value(i));
    }
    wrongAnswersArray_ = wrong;
    givenWrongAnswers_ = given;
    std::sort(rightAnswersArray_.begin(), rightAnswersArray_.end());
}

}  // namespace wm
