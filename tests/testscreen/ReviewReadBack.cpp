/*
 * Reduces a text document, and the segments meant to fill it, to lists of styled runs that a test
 * can compare for equality. Both paths end in the same merging step, so it makes no difference
 * where the document cuts its fragments or where one segment stops and the next begins.
 */
#include "ReviewReadBack.h"

#include <QTextBlock>
#include <QTextDocument>

void PrintTo(const StyledRun& run, std::ostream* out)
{
    *out << '"' << run.text.toStdString() << "\" rgba(" << run.color.red() << ',' << run.color.green() << ','
         << run.color.blue() << ',' << run.color.alpha() << ") " << run.pixelSize << "px " << run.family.toStdString()
         << (run.italic ? " italic" : "");
}

namespace {

void add(QList<StyledRun>& runs, const QString& text, const QTextCharFormat& format)
{
    const StyledRun look{
        {}, format.foreground().color(), format.font().pixelSize(), format.font().family(), format.font().italic()};
    // The text is left out of the comparison, since it is still empty in the new look. "ab" then
    // "c" in one look give a single run "abc".
    if (!runs.isEmpty() && runs.back().color == look.color && runs.back().pixelSize == look.pixelSize &&
        runs.back().family == look.family && runs.back().italic == look.italic) {
        runs.back().text += text;
        return;
    }
    runs.append(look);
    runs.back().text = text;
}

}  // namespace

QList<StyledRun> readBack(const QTextDocument& document)
{
    QList<StyledRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The first block has no separator before it, so three blocks give two line feeds.
        if (block != document.begin())
            add(runs, QStringLiteral("\n"), block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            add(runs, it.fragment().text(), it.fragment().charFormat());
    }
    return runs;
}

QList<StyledRun> expectedRuns(const QList<wm::ReviewSegment>& segments, const QString& family)
{
    QList<StyledRun> runs;
    for (const wm::ReviewSegment& segment : segments) {
        const wm::ReviewColor c = wm::AnswerReview::colorOf(segment.style);
        QTextCharFormat format;
        format.setForeground(QColor(c.red, c.green, c.blue, c.alpha));
        QFont font(family);
        // Set in pixels because `add` reads the pixel size, which is -1 for a font sized in
        // points.
        font.setPixelSize(wm::AnswerReview::pointSize(segment.style));
        format.setFont(font);
        add(runs, segment.text, format);
    }
    return runs;
}

bool allJustified(const QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().alignment() != Qt::AlignJustify)
            return false;
    }
    return true;
}
