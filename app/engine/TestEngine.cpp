#include "engine/TestEngine.h"

#include "engine/ContentFile.h"
#include "engine/QuestionSelection.h"
#include "engine/Shuffle.h"
#include "engine/UsageMessageSink.h"

#include "state/DataCollection.h"
#include "state/QXData.h"

#include <platform/NotificationCenter.h>

#include <QDebug>

namespace wm {

TestEngine::TestEngine(UsageMessageSink& reporter, RandomSource& random, platform::TimerService& timers)
    : reporter_(reporter), random_(random), timers_(timers)
{
}

TestEngine::~TestEngine()
{
    timers_.cancel(pending_);
}

bool TestEngine::isPlacementTest() const
{
    return run_.levelName() == QXData::shared().firstTestID;
}

TestEngine::StartResult TestEngine::startTest(const QString& name, qint64 numberOfClass)
{
    settleDueResults();
    QXData& data = QXData::shared();
    data.levelName = name;
    const bool placement = name == data.firstTestID;
    if (!placement)
        data.setStateApp(StateApp::test);

    timers_.cancel(pending_);
    pending_ = 0;
    ++runNumber_;
    resultsScheduled_ = false;
    run_.reset(name, numberOfClass);

    QStringList questions;
    ContentFile::Fault fault = ContentFile::Fault::missingOrNotUtf8;
    const auto lines = ContentFile::read(name, QStringLiteral("\n"), &fault);
    if (!lines) {
        const QString why = fault == ContentFile::Fault::tooLarge ? QStringLiteral("is larger than 8 MiB")
                                                                  : QStringLiteral("is missing or not UTF-8");
        qWarning().noquote() << QStringLiteral("Test: content file \"%1.txt\" %2").arg(name, why);
    } else if (placement) {
        questions = QuestionSelection::placementLines(*lines, random_);
    } else {
        questions = QuestionSelection::classLines(*lines, numberOfClass);
        shuffle(questions, random_);
    }
    run_.setQuestions(questions);
    if (questions.isEmpty()) {
        qWarning().noquote()
            << QStringLiteral("Test: \"%1\" class %2 has no question to show").arg(name).arg(numberOfClass);
        return StartResult::noQuestions;
    }
    return StartResult::started;
}

TestEngine::StartResult TestEngine::restartTest()
{
    // The results step may have run under the confirmation sheet and set the results' state `final`.
    if (isPlacementTest())
        QXData::shared().setStateApp(StateApp::firstTest);
    const QString name = run_.levelName();
    const qint64 numberClass = run_.numberClass();
    const StartResult result = startTest(name, numberClass);
    reporter_.sent(TestResults::restartMessage(name, numberClass));
    return result;
}

TestEngine::StartResult TestEngine::restartTestInFinal()
{
    // The other ways into the placement test set `firstTest` before they start it; a repeat from the
    // results scene must not run on in the results' state `final`.
    if (isPlacementTest())
        QXData::shared().setStateApp(StateApp::firstTest);
    return startTest(run_.levelName(), run_.numberClass());
}

TestEngine::NextAction TestEngine::nextTestAction(StartResult* started)
{
    if (isPlacementTest()) {
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("setRecommendLevel"));
        return NextAction::recommendation;
    }
    if (run_.numberClass() >= course::classesPerMode || run_.numberClass() < 1)
        return NextAction::none;
    const StartResult result = startTest(run_.levelName(), run_.numberClass() + 1);
    if (started)
        *started = result;
    return NextAction::nextClass;
}

qint64 TestEngine::presentNextQuestion()
{
    const qint64 index = run_.presentNext();
    if (index >= 0)
        QXData::shared().numberQuestion = index;
    return index;
}

QStringList TestEngine::dealChoices()
{
    QStringList choices = currentQuestion().choices();
    shuffle(choices, random_);
    return choices;
}

QStringList TestEngine::dealWords()
{
    QStringList words = currentQuestion().sentenceWords();
    shuffle(words, random_);
    return words;
}

Verdict TestEngine::answerChoice(const QString& label)
{
    // A choice shortcut while a typed or sentence question shows would judge a hidden tile's old text.
    if (!run_.canSkip() || !currentQuestion().isChoice())
        return Verdict::notJudged;
    const Verdict verdict = AnswerJudge::judgeChoice(label, run_.rightAnswer());
    judged(verdict, label);
    return verdict;
}

Verdict TestEngine::answerTyped(const QString& text)
{
    const QuestionLine question = currentQuestion();
    if (!run_.canSkip() || !question.isFourField())
        return Verdict::notJudged;
    const Verdict verdict = question.kind() == QuestionKind::drag ? AnswerJudge::judgeSentence(text, run_.rightAnswer())
                                                                  : AnswerJudge::judgeTyped(text, run_.rightAnswer());
    if (verdict != Verdict::notJudged)
        judged(verdict, text);
    return verdict;
}

void TestEngine::judged(Verdict verdict, const QString& given)
{
    run_.record(verdict, given);
    nextQuestion(answerPauseMs);
}

bool TestEngine::skipQuestion()
{
    if (!run_.canSkip())
        return false;
    nextQuestion(skipPauseMs);
    return true;
}

void TestEngine::nextQuestion(qint64 delayMs)
{
    const NextStep step = run_.decideNext();
    if (step != NextStep::question) {
        resultsScheduled_ = true;
        // The class is finished with its last answer: its best result must not wait for the pause.
        writeBestResultAhead();
    }
    const quint64 run = runNumber_;
    timers_.cancel(pending_);
    pending_ = timers_.schedule(delayMs, [this, run, step] {
        if (!isCurrentRun(run))
            return;
        pending_ = 0;
        const auto& action = step == NextStep::question ? steps_.showQuestion : steps_.showResults;
        if (action)
            action();
    });
}

void TestEngine::writeBestResultAhead()
{
    if (isPlacementTest())
        return;
    // A new best result goes to disk at once, so a crash or a kill from here on keeps it. The store in
    // memory takes it with the results, as the toolbar and the class menu expect.
    DataCollection& store = DataCollection::instance();
    QMap<QString, QList<float>> levels = store.levels;
    const float percent = TestResults::percentage(run_.rightCounter(), run_.questionCount());
    if (TestResults::updateBestResult(levels, run_.levelName(), run_.numberClass(), percent))
        store.saveWithLevels(levels);
}

bool TestEngine::settleDueResults()
{
    if (!resultsDue())
        return false;
    finish();
    return true;
}

TestEngine::Final TestEngine::finish()
{
    settledRun_ = runNumber_;
    Final final;
    final.result =
        TestResults::evaluate(run_.levelName(), run_.numberClass(), run_.questionCount(), run_.rightCounter());
    const TestResult& r = final.result;
    run_.setPercentRightAnswer(r.percent);
    if (r.placement) {
        if (!r.recommendLevel.isEmpty())
            QXData::shared().recommendLevel = r.recommendLevel;
    } else {
        // A new best result goes to disk at once, so a crash or a kill after the results keeps it.
        DataCollection& store = DataCollection::instance();
        if (TestResults::updateBestResult(store.levels, run_.levelName(), run_.numberClass(), r.percent))
            store.save();
    }
    run_.sortAnswerLists();
    final.review = AnswerReview::build(run_, r.placement);
    for (const QString& message : r.messages)
        reporter_.sent(message);
    return final;
}

}  // namespace wm
