/*
 * Picks the raw lines that make up one test out of a content file's lines. Each candidate is
 * parsed just to learn whether the screen can show it; the unparsed text goes into the result.
 * Class tests keep file order and leave shuffling to the caller, while placement tests draw from
 * each block with the given random source.
 */
#include "engine/QuestionSelection.h"

#include "engine/QuestionLine.h"
#include "engine/Shuffle.h"

#include <QDebug>

namespace wm {

namespace QuestionSelection {

namespace {

bool keepUsable(const QuestionLine& line, qsizetype position)
{
    if (line.isUsable())
        return true;
    qWarning().noquote() << QStringLiteral("Test: passing over line %1: %2 fields, no question kind")
                                .arg(position + 1)
                                .arg(line.fieldCount());
    return false;
}

}  // namespace

QString classKey(qint64 classNumber)
{
    return QStringLiteral("class") + QString::number(classNumber);
}

QStringList classLines(const QStringList& lines, qint64 classNumber)
{
    const QString key = classKey(classNumber);
    QStringList result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& raw = lines[i];
        // Field 0 is everything up to the first separator, the whole line when there is none.
        const qsizetype cut = raw.indexOf(QuestionLine::fieldSeparator);
        // Compared before parsing, so other classes' lines are never split or logged; the match is
        // exact, so "class1" does not take "class10".
        if (QStringView(raw).left(cut < 0 ? raw.size() : cut) != key)
            continue;
        if (keepUsable(QuestionLine(raw), i))
            result.append(raw);
    }
    return result;
}

QStringList placementLines(const QStringList& lines, RandomSource& random)
{
    QStringList result;
    for (int block = 0; block < placementBlocks; ++block) {
        QStringList usable;
        const qsizetype first = qsizetype(block) * placementBlockSize;
        // With 23 lines, block 2 covers indices 20 to 22, and blocks 3 and 4 start past the end
        // and add nothing.
        const qsizetype last = std::min(first + placementBlockSize, lines.size());
        for (qsizetype i = first; i < last; ++i) {
            if (keepUsable(QuestionLine(lines[i]), i))
                usable.append(lines[i]);
        }
        shuffle(usable, random);
        result.append(usable.mid(0, placementPerBlock));
    }
    return result;
}

}  // namespace QuestionSelection

}  // namespace wm
