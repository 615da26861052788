/*
 * Creates the results page's widgets in their fixed places and brings that page to the front when
 * a test ends. Each widget is named and parented to the page by makeOutlet, so the page deletes
 * it. The next button reports its clicks to nextTestAction.
 */
#include "testscreen/LevelsTestViewController.h"

#include "testscreen/ChalkLine.h"
#include "testscreen/Outlet.h"
#include "testscreen/PictureButtonCell.h"
#include "testscreen/TestScreenLayout.h"

#include "controls/CellButton.h"
#include "controls/ProgressBar.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTextEdit>

namespace wm {

namespace {

QTextEdit* reviewList(QWidget* page, const char* name, const QRect& geometry)
{
    auto* view = makeOutlet<QTextEdit>(page, name, geometry);
    view->setReadOnly(true);
    view->setAcceptRichText(false);
    view->setFrameShape(QFrame::NoFrame);
    return view;
}

}  // namespace

// The results page's outlets, in their places; the results scene fills them.
void LevelsTestViewController::buildResultsPage(QWidget* page)
{
    completedLabel_ = makeOutlet<QLabel>(page, "completedLabel", layout::completedLabel);
    percentLabel_ = makeOutlet<QLabel>(page, "percentLabel", layout::percentLabel);
    gradeLabel_ = makeOutlet<QLabel>(page, "gradeLabel", layout::gradeLabel);
    finalProgresView_ = makeOutlet<ProgressBar>(page, "finalProgresView", layout::finalProgresView);
    // The bar shares the controller's timer service, which the controller does not own either.
    finalProgresView_->setTimerService(timers_);
    finalResultLevelsLabel_ = makeOutlet<QLabel>(page, "finalResultLevelsLabel", layout::finalResultLevelsLabel);
    // Keeps the labels from treating a text with tags as markup.
    for (QLabel* label : {completedLabel_, percentLabel_, gradeLabel_, finalResultLevelsLabel_})
        label->setTextFormat(Qt::PlainText);
    // Siblings created later are stacked higher, so the lists and the button lie above the two
    // lines where they overlap.
    horizontalLine_ = makeOutlet<ChalkLine>(page, "horizontalLine", layout::horizontalLine);
    verticalLine_ = makeOutlet<ChalkLine>(page, "verticalLine", layout::verticalLine);
    rightTextView_ = reviewList(page, "rightTextView", layout::rightTextView);
    wrongTextView_ = reviewList(page, "wrongTextView", layout::wrongTextView);
    nextBtn_ = makeOutlet<CellButton>(page, "nextBtn", layout::nextBtn);
    nextBtn_->setBordered(false);
    nextBtn_->setCell(new PictureButtonCell);
    // With the controller as context, the connection ends when it is destroyed, so the lambda
    // cannot run on a dead object.
    connect(nextBtn_, &QAbstractButton::clicked, this, [this] { nextTestAction(nextBtn_); });
}

void LevelsTestViewController::setFinal()
{
    // Does nothing when this page is already the current one.
    tabView_->setCurrentIndex(1);
}

}  // namespace wm
