/*
 * Turns the counts of a finished run into the texts, flags and messages of its results, and keeps
 * best results. The percentage is computed first; grade, pass mark, recommendation and best result
 * all work on that unrounded value. Nothing here sends a message or writes to disk: the caller
 * does both with what it gets back.
 */
#include "engine/TestResults.h"

#include "state/QXData.h"

#include <QDebug>

#include <algorithm>
#include <cstdio>

namespace wm {

namespace TestResults {

namespace {

QString classSuffix(const QString& levelName, qint64 numberClass)
{
    return QStringLiteral("Level ") + levelName + QStringLiteral(" Class ") + QString::number(numberClass);
}

}  // namespace

float percentage(qint64 rightCounter, qint64 questionCount)
{
    // A run without questions would otherwise divide by zero.
    if (questionCount <= 0)
        return 0;
    // 4 of 5 right gives 4 / 0.05 = 80.
    const float perCent = float(questionCount) / 100.0f;
    const float percent = float(rightCounter) / perCent;
    // 53, 59, 105 ... questions all right give 100.000008 in 32 bits.
    return std::min(percent, 100.0f);
}

QString percentText(float percent)
{
    char buffer[64];
    // Rounded for display only: 79.6 reads "80%" while recommend still answers Medium.
    std::snprintf(buffer, sizeof buffer, "%.0f", double(percent));
    return QString::fromLatin1(buffer) + QLatin1Char('%');
}

bool isPassed(float percent)
{
    return percent >= passMark;
}

Recommendation recommend(float percent)
{
    // Each band includes its lower bound, so exactly 80 is Hard and 79.9 is Medium. Negative
    // values, values above 100 and NaN match no band and give empty strings, which evaluate and
    // TestEngine::finish test for before using them.
    if (percent >= 80 && percent <= 100)
        return {QStringLiteral("We recommend HARD mode for practice"),
                QStringLiteral("We recommend you HARD mode for practicing"), QStringLiteral("Hard")};
    if (percent >= 60 && percent < 80)
        return {QStringLiteral("We recommend MEDIUM mode for practice"),
                QStringLiteral("We recommend you MEDIUM mode for practicing"), QStringLiteral("Medium")};
    if (percent >= 0 && percent < 60)
        return {QStringLiteral("We recommend EASY mode for practice"),
                QStringLiteral("We recommend you EASY mode for practicing"), QStringLiteral("Easy")};
    return {};
}

QString restartMessage(const QString& levelName, qint64 numberClass)
{
    QString message = QStringLiteral("Restert test Level ") + levelName;
    if (levelName != QXData::shared().firstTestID)
        message += QStringLiteral(" Class ") + QString::number(numberClass);
    return message;
}

TestResult evaluate(const QString& levelName, qint64 numberClass, qint64 questionCount, qint64 rightCounter)
{
    TestResult r;
    r.placement = levelName == QXData::shared().firstTestID;
    r.percent = percentage(rightCounter, questionCount);
    r.percentText = percentText(r.percent);
    r.grade = QXData::shared().grade(r.percent);
    // The placement test returns early, so `passed` stays false and no class number enters its
    // texts.
    if (r.placement) {
        const Recommendation rec = recommend(r.percent);
        r.resultBlue = true;
        r.showNextButton = true;
        r.nextButtonTitle = QStringLiteral("      Continue");
        r.completedText = QStringLiteral("YOU'VE FINISHED THE TEST");
        r.showFinalResultLabel = true;
        r.finalResultText = rec.text;
        r.recommendLevel = rec.level;
        if (!rec.usageMessage.isEmpty())
            r.messages.append(rec.usageMessage);
        r.messages.append(QStringLiteral("Test Level ") + levelName + QStringLiteral(" end"));
        return r;
    }
    r.passed = isPassed(r.percent);
    r.resultBlue = r.passed;
    // Passing the last class offers no button, since no class follows; for the same reason failing
    // it shows no unlock hint below.
    r.showNextButton = r.passed && numberClass < course::classesPerMode;
    r.nextButtonTitle = QStringLiteral("      Next class");
    r.completedText = QStringLiteral("YOU'VE FINISHED CLASS ") + QString::number(numberClass);
    r.showFinalResultLabel = !r.passed && numberClass != course::classesPerMode;
    if (r.showFinalResultLabel)
        r.finalResultText = QStringLiteral("To unlock the next class you need at least 75% correct answers");
    r.messages.append(classSuffix(levelName, numberClass) +
                      (r.passed ? QStringLiteral(" performed well") : QStringLiteral(" performed poorly")));
    r.messages.append(QStringLiteral("Test ") + classSuffix(levelName, numberClass) + QStringLiteral(" end"));
    return r;
}

// Changes only the map passed in. TestEngine first calls this on a copy to save ahead, then on the
// live store, which must still hold the old value for the second call to count as an improvement.
bool updateBestResult(QMap<QString, QList<float>>& levels, const QString& levelName, qint64 numberClass, float percent)
{
    auto it = levels.find(levelName);
    // Entries are never created here: the mode must exist already with a slot for the class, and
    // class n sits at index n - 1.
    if (it == levels.end() || numberClass < 1 || numberClass > course::classesPerMode || it->size() < numberClass) {
        qWarning().noquote() << QStringLiteral("Test: no stored result for %1 class %2; best result not kept")
                                    .arg(levelName)
                                    .arg(numberClass);
        return false;
    }
    float& stored = (*it)[numberClass - 1];
    // A tie or a NaN counts as no improvement, so repeating the stored result causes no save.
    if (!(percent > stored))
        return false;
    stored = percent;
    return true;
}

}  // namespace TestResults

}  // namespace wm
