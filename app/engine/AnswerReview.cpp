/*
 * Turns a run into two lists of styled text pieces, one for the wrong answers and one for the
 * right ones, and gives the styles their colours and sizes. build() walks the run's lists of
 * question indexes, parses the raw line of the question again as a QuestionLine and appends the
 * pieces in reading order, so plainText() only has to join them.
 */
#include "engine/AnswerReview.h"

#include "engine/QuestionLine.h"
#include "engine/TestRun.h"

namespace wm {

namespace AnswerReview {

ReviewColor colorOf(ReviewStyle style)
{
    switch (style) {
    case ReviewStyle::question:
        return {255, 255, 255, 255};
    case ReviewStyle::givenAnswer:
        return {255, 33, 65, 255};
    case ReviewStyle::rightAnswer:
        return {31, 224, 127, 255};
    case ReviewStyle::explanation:
        return {255, 244, 157, 255};
    // The spacer leaves the switch for the transparent colour below. Without a default label, a
    // compiler can warn about a new style that has no case.
    case ReviewStyle::spacer:
        break;
    }
    return {0, 0, 0, 0};
}

int pointSize(ReviewStyle style)
{
    return style == ReviewStyle::spacer ? 12 : 14;
}

namespace {

ReviewSegment questionSegment(qint64 index, const QuestionLine& line)
{
    // Indexes count from 0 and the numbers shown from 1: index 4 reads "5. ".
    return {QString::number(index + 1) + QStringLiteral(". ") + line.questionText() + QLatin1Char('\n'),
            ReviewStyle::question};
}

}  // namespace

Review build(const TestRun& run, bool placement)
{
    Review review;
    const QStringList& questions = run.questionArray();
    const QList<qint64>& wrong = run.wrongAnswersArray();
    // Walked by position, because the given answers lie in a parallel list: entry k of both
    // belongs to the same question. Skipping a bad index still advances k, so later pairs stay
    // matched.
    for (qsizetype k = 0; k < wrong.size(); ++k) {
        const qint64 i = wrong[k];
        if (i < 0 || i >= questions.size())
            continue;
        const QuestionLine line(questions[i]);
        review.wrong.append(questionSegment(i, line));
        // value() gives an empty string when the list of given answers is the shorter one.
        review.wrong.append(
            {QStringLiteral("\n\tGiven answer: ") + run.givedWrongAnswersArray().value(k), ReviewStyle::givenAnswer});
        if (!placement) {
            review.wrong.append(
                {QStringLiteral("\n\tRight answer: ") + line.reviewAnswerText(), ReviewStyle::rightAnswer});
            if (!line.explanation().isEmpty())
                review.wrong.append(
                    {QStringLiteral("\n\tExplanation: ") + line.explanation(), ReviewStyle::explanation});
        }
        review.wrong.append({QStringLiteral("\n\n"), ReviewStyle::spacer});
    }
    for (qint64 i : run.rightAnswersArray()) {
        if (i < 0 || i >= questions.size())
            continue;
        const QuestionLine line(questions[i]);
        review.right.append(questionSegment(i, line));
        // The blank line after the entry is part of this segment, so it is set at 14 points, where
        // the wrong list ends with a spacer of 12.
        review.right.append({QStringLiteral("\n\tAnswer: ") + line.reviewAnswerText() + QStringLiteral("\n\n"),
                             ReviewStyle::rightAnswer});
    }
    return review;
}

QString plainText(const QList<ReviewSegment>& segments)
{
    QString text;
    for (const ReviewSegment& s : segments)
        text += s.text;
    return text;
}

}  // namespace AnswerReview

}  // namespace wm
