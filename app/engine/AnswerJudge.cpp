/*
 * Judges answers by comparing strings after putting both sides in the same shape. Choices get
 * canonical normalisation alone; typed answers and built sentences share judgeForms(), which takes
 * the shaping function as a parameter and looks for an accepted form that matches. No state is
 * kept between calls.
 */
#include "engine/AnswerJudge.h"

#include "engine/QuestionLine.h"

#include <algorithm>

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

QString typedForm(const QString& text)
{
    // Blanks are cleaned up before the end mark is looked for, so "Yes. " still loses its full
    // stop, and once more afterwards for the blank left by "yes .". Only one mark goes: "What?!"
    // becomes "what?".
    QString form = foldForComparison(text).replace(QChar(0x2019), u'\'').simplified();
    if (form.endsWith(u'.') || form.endsWith(u'!') || form.endsWith(u'?'))
        form = form.chopped(1).simplified();
    return form;
}

QString sentenceForm(const QString& text)
{
    // Commas go first, so that the blanks left around them are merged afterwards: "a , b" becomes
    // "a b".
    return typedForm(QString(text).remove(u','));
}

namespace {

// Right when `given` equals the expected answer or, when that holds "||", one of its forms as a whole,
// both put in the same shape.
Verdict judgeForms(const QString& given, const QString& expected, QString (*shape)(const QString&))
{
    // Tested before shaping: a lone "." is judged, although its shape is empty.
    if (given.simplified().isEmpty())
        return Verdict::notJudged;
    const QString answer = shape(given);
    if (!expected.contains(QuestionLine::formSeparator))
        return answer == shape(expected) ? Verdict::right : Verdict::wrong;
    // Split before shaping, so that "Yes.||No." loses the end mark of both forms and not just the
    // last.
    const QStringList forms = expected.split(QuestionLine::formSeparator, Qt::KeepEmptyParts);
    const bool matches = std::any_of(forms.cbegin(), forms.cend(),
                                     [&answer, shape](const QString& form) { return shape(form) == answer; });
    return matches ? Verdict::right : Verdict::wrong;
}

}  // namespace

Verdict judgeTyped(const QString& given, const QString& expected)
{
    return judgeForms(given, expected, typedForm);
}

Verdict judgeSentence(const QString& given, const QString& expected)
{
    return judgeForms(given, expected, sentenceForm);
}

}  // namespace AnswerJudge

}  // namespace wm
