/*
 * Turns a review into formatted text. For each list, write empties the view and append adds the
 * segments at the end of its document, each with the colour and size its style gives. The font
 * comes from the bundle, with the system font as fallback.
 */
#include "testscreen/ReviewText.h"

#include "controls/AttributedString.h"
#include "controls/FontBook.h"

#include <QDebug>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace wm {

namespace ReviewText {

namespace {

QTextBlockFormat justified()
{
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignJustify);
    return block;
}

void append(QTextEdit& view, const QList<ReviewSegment>& segments)
{
    QTextCursor cursor(view.document());
    cursor.movePosition(QTextCursor::End);
    // Formats the block the cursor stands in, the first one after a clear.
    cursor.setBlockFormat(justified());
    // A line feed starts a new block with the cursor's block format, so every block stays justified.
    for (const ReviewSegment& segment : segments)
        cursor.insertText(segment.text, format(segment.style));
}

}  // namespace

QFont font(qreal pixelSize)
{
    if (auto loaded = AttributedString::fontFromBundle(kFontName, pixelSize))
        return *loaded;
    return FontBook::systemFont(pixelSize);
}

QTextCharFormat format(ReviewStyle style)
{
    const ReviewColor c = AnswerReview::colorOf(style);
    QTextCharFormat chars;
    chars.setForeground(QColor(c.red, c.green, c.blue, c.alpha));
    // Sets every font property, so none is inherited from the view's own font.
    chars.setFont(font(AnswerReview::pointSize(style)), QTextCharFormat::FontPropertiesAll);
    return chars;
}

void prepare(QTextEdit& view)
{
    view.setReadOnly(true);
    // Limits only what a user could paste; formats inserted through a cursor still apply.
    view.setAcceptRichText(false);
    view.setUndoRedoEnabled(false);
    view.setTabStopDistance(kTabStopDistance);
    view.setAlignment(Qt::AlignJustify);
}

void write(QTextEdit& wrongView, QTextEdit& rightView, const Review& review)
{
    // font() falls back silently for each segment, so the check here gives one warning per write.
    if (!AttributedString::fontFromBundle(kFontName, AnswerReview::pointSize(ReviewStyle::question)))
        qWarning().noquote()
            << QStringLiteral("Review: font \"%1.otf\" is missing; the review uses the system font").arg(kFontName);
    wrongView.clear();
    rightView.clear();
    append(wrongView, review.wrong);
    append(rightView, review.right);
}

}  // namespace ReviewText

}  // namespace wm
