#include "engine/AnswerJudge.h"

#include "engine/QuestionLine.h"

namespace wm {

namespace AnswerJudge {

QString foldForComparison(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C).toLower().normalized(QString::NormalizationForm_C);
}

Verdict judgeChoice(const QString& given, const QString& rightChoice)
{
    const bool same =
        given.normalized(QString::NormalizationForm_C) == rightChoice.normalized(QString::NormalizationForm_C);
    return same ? Verdict::right : Verdict::wrong;
}

Verdict judgeTyped(const QString& given, const QString& expected)
{
    if (given.isEmpty())
        return Verdict::notJudged;
    const QString answer = foldForComparison(given);
    const QString folded = foldForComparison(expected);
    if (!folded.contains(QuestionLine::formSeparator))
        return answer == folded ? Verdict::right : Verdict::wrong;
    const QStringList forms = folded.split(QuestionLine::formSeparator, Qt::KeepEmptyParts);
    return forms.contains(answer) ? Verdict::right : Verdict::wrong;
}

}  // namespace AnswerJudge

}  // namespace wm
