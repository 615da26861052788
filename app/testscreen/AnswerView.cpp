/*
 * Stacks a picture, a label and a button in one tile and refits them on each resize. The children
 * are created in that order, so the button lies on top and takes the clicks.
 */
#include "testscreen/AnswerView.h"

#include "testscreen/Image.h"
#include "testscreen/PictureButtonCell.h"
#include "testscreen/TestScreenLayout.h"

#include "controls/RLButton.h"

#include <QLabel>
#include <QResizeEvent>

namespace wm {

AnswerView::AnswerView(int tag, QWidget* parent)
    : QWidget(parent), answerImage(new Image(this)), answerLabel(new QLabel(this)), answerButton(new RLButton(this))
{
    answerImage->setObjectName(QStringLiteral("answerImage"));
    answerLabel->setObjectName(QStringLiteral("answerLabel"));
    answerLabel->setTextFormat(Qt::PlainText);
    answerLabel->setWordWrap(true);
    answerButton->setObjectName(QStringLiteral("answerButton"));
    answerButton->setTag(tag);
    answerButton->setBordered(false);
    answerButton->setCell(new PictureButtonCell);
}

void AnswerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    answerImage->setGeometry(rect());
    // The label keeps the width a choice is measured against, centred in the tile.
    const int inset = (width() - int(layout::choiceTextWidth)) / 2;
    // In a tile narrower than the choice text width the inset is negative, and the label is laid
    // out past both edges instead of shrinking.
    answerLabel->setGeometry(rect().adjusted(inset, 0, -inset, 0));
    answerButton->setGeometry(rect());
}

}  // namespace wm
