#pragma once

#include "state/DataCollection.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace wm {

// What the results scene shows and reports for a finished test run.
struct TestResult {
    bool placement = false;
    float percent = 0;
    QString percentText;     // "80%"
    QString grade;           // "A" .. "F", "-"
    bool resultBlue = true;  // blue for the placement test and a passed class, red otherwise
    bool passed = false;     // class tests only
    bool showNextButton = false;
    QString nextButtonTitle;  // "      Continue" / "      Next class"
    QString completedText;    // "YOU'VE FINISHED ..."
    bool showFinalResultLabel = false;
    QString finalResultText;  // the recommendation or the unlock hint
    QString recommendLevel;   // "Hard", "Medium", "Easy" after the placement test; "" otherwise
    QStringList messages;     // usage messages, in the order they are sent
};

namespace TestResults {

inline constexpr float passMark = course::passMark;

// right ÷ (count ÷ 100) in 32-bit floats in that order, never above 100; 0 for a run without questions.
[[nodiscard]] float percentage(qint64 rightCounter, qint64 questionCount);
// The percentage with no decimals (C's "%.0f": halves go to the even neighbour) followed by "%".
[[nodiscard]] QString percentText(float percent);
[[nodiscard]] bool isPassed(float percent);

struct Recommendation {
    QString text;          // what the results scene shows
    QString usageMessage;  // what is reported; the wording of the first edition, kept for the counts
    QString level;
};
// The mode recommended after the placement test; empty for a value outside 0 to 100.
[[nodiscard]] Recommendation recommend(float percent);

[[nodiscard]] QString restartMessage(const QString& levelName, qint64 numberClass);

// Everything the results scene needs, `placement` telling the placement test from a class test.
[[nodiscard]] TestResult evaluate(const QString& levelName, qint64 numberClass, qint64 questionCount,
                                  qint64 rightCounter);

// Keeps `percent` as the class's best result when it beats the stored one. Returns whether it was stored.
// A mode without stored results or a class outside 1 to 5 is passed over with a console line.
bool updateBestResult(QMap<QString, QList<float>>& levels, const QString& levelName, qint64 numberClass, float percent);

}  // namespace TestResults

}  // namespace wm
