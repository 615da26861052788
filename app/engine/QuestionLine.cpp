/*
 * Splits a raw question line into fields and reads its values from positions that depend on the
 * kind of line. The constructor settles the kind once from the number of fields, and the accessors
 * here test it before they pick a field, giving an empty result where the kind has no such value.
 */
#include "engine/QuestionLine.h"

namespace wm {

QString questionKindName(QuestionKind kind)
{
    switch (kind) {
    case QuestionKind::input:
        return QStringLiteral("input");
    case QuestionKind::drag:
        return QStringLiteral("drag");
    case QuestionKind::fouranswer:
        return QStringLiteral("fouranswer");
    case QuestionKind::oneforfour:
        return QStringLiteral("oneforfour");
    case QuestionKind::fourimage:
        return QStringLiteral("fourimage");
    case QuestionKind::unusable:
        break;
    }
    return QStringLiteral("unusable");
}

// Members are initialised in the order the class declares them, so `fields_` has to be declared
// ahead of `kind_`, which is worked out from it.
QuestionLine::QuestionLine(const QString& raw)
    : raw_(raw), fields_(raw.split(fieldSeparator, Qt::KeepEmptyParts)), kind_(kindOf(fields_))
{
}

QuestionKind QuestionLine::kindOf(const QStringList& fields)
{
    switch (fields.size()) {
    case 4:
        // Both kinds of four fields keep the answer in field 3. Field 2 tells them apart:
        // "I||am||here" is a set of words, while text without the separator is a picture.
        return fields[2].contains(formSeparator) ? QuestionKind::drag : QuestionKind::input;
    case 6:
    case 7:
        return QuestionKind::fouranswer;
    case 8:
        return QuestionKind::oneforfour;
    case 11:
        return QuestionKind::fourimage;
    default:
        return QuestionKind::unusable;
    }
}

bool QuestionLine::isChoice() const
{
    return kind_ == QuestionKind::fouranswer || kind_ == QuestionKind::oneforfour || kind_ == QuestionKind::fourimage;
}

QString QuestionLine::rightAnswer() const
{
    if (isFourField())
        return field(3);
    return isChoice() ? field(2) : QString();
}

QStringList QuestionLine::choices() const
{
    if (!isChoice())
        return {};
    // Fields 2 to 5. The right choice is the first of them, as rightAnswer() relies on, so a
    // caller that shows them in this order puts it first.
    return fields_.mid(2, 4);
}

QString QuestionLine::explanation() const
{
    // A choice line of six fields ends at field 5 and has no explanation.
    return isChoice() && fields_.size() > 6 ? field(6) : QString();
}

QString QuestionLine::questionPicture() const
{
    if (kind_ == QuestionKind::input)
        return field(2);
    if (kind_ == QuestionKind::oneforfour)
        return field(7);
    return {};
}

QStringList QuestionLine::questionPictures() const
{
    // Fields 7 to 10, the last four of an eleven-field line; field 6 before them is the
    // explanation.
    return kind_ == QuestionKind::fourimage ? fields_.mid(7, 4) : QStringList();
}

QStringList QuestionLine::sentenceWords() const
{
    return kind_ == QuestionKind::drag ? field(2).split(formSeparator, Qt::KeepEmptyParts) : QStringList();
}

QString QuestionLine::reviewAnswerText() const
{
    // A sentence carries its own commas and end mark, so each accepted sentence gets a line of its own.
    if (kind_ == QuestionKind::drag)
        return field(3).replace(formSeparator, QStringLiteral("\n\t\t"));
    // Accepted forms of a typed answer share one line: "color||colour" reads "color, colour".
    if (isFourField())
        return field(3).replace(formSeparator, QStringLiteral(", "));
    return rightAnswer();
}

}  // namespace wm
