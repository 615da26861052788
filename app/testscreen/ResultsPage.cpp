/*
 * Builds the widgets of the results scene once, in the constructor, and refills the same widgets
 * for each result. The controller hands over its timer service while building the screen, then
 * calls drawResult and writeReview when a run is settled. Colours, texts and visibility come from
 * flags and strings in the result; the page only turns them into attributed strings and widget
 * state. All widgets are children of the page and are deleted with it.
 */
#include "testscreen/ResultsPage.h"

#include "testscreen/LabelText.h"
#include "testscreen/Outlet.h"
#include "testscreen/PictureButtonCell.h"
#include "testscreen/Pictures.h"
#include "testscreen/ReviewText.h"
#include "testscreen/TestScreenLayout.h"

#include "controls/AttributedString.h"
#include "controls/CellButton.h"
#include "controls/ProgressBar.h"
#include "controls/Scroller.h"

#include <QLabel>
#include <QTextEdit>

namespace wm {

namespace {

const QString kTitleFont = QStringLiteral("BebasNeue Bold");
const QString kHeadingFont = QStringLiteral("BebasNeue Regular");
const QString kTextFont = QStringLiteral("SF-Text-Regular");
const QColor kReviewKnob(84, 92, 98);
const QColor kReviewTint(255, 255, 255, 18);

// Plain text stops QLabel from guessing markup: a text holding tags would otherwise be shown as
// rich text.
QLabel* makeLabel(QWidget* parent, const char* name, const QRect& frame)
{
    auto* label = makeOutlet<QLabel>(parent, name, frame);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The lists' knob-only scroller, in a quiet grey that the dark page carries whatever palette the screen
// is shown with.
Scroller* makeReviewScroller(QWidget* view)
{
    auto* scroller = new Scroller(Qt::Vertical, view);
    // Works on a copy of the scroller's own palette, so roles other than the two set here keep
    // their values.
    QPalette palette = scroller->palette();
    palette.setColor(QPalette::Button, kReviewKnob);
    palette.setColor(QPalette::Window, layout::boardColor);
    scroller->setPalette(palette);
    return scroller;
}

QTextEdit* makeReviewView(QWidget* parent, const char* name, const QRect& frame)
{
    auto* view = makeOutlet<QTextEdit>(parent, name, frame);
    view->setFrameShape(QFrame::NoFrame);
    // The view takes ownership of the new scroll bar and deletes the one it replaces.
    view->setVerticalScrollBar(makeReviewScroller(view));
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The tint covers the whole frame, the knob's strip too, so both lists keep their width with or without
    // a knob; the text area itself stays clear over it.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, kReviewTint);
    palette.setColor(QPalette::Base, Qt::transparent);
    view->setPalette(palette);
    // Without this the frame would not be filled with the Window colour and the tint would not
    // show.
    view->setAutoFillBackground(true);
    ReviewText::prepare(*view);
    return view;
}

}  // namespace

ResultsPage::ResultsPage(QWidget* parent)
    : QWidget(parent), completedLabel_(makeLabel(this, "completedLabel", layout::completedLabel)),
      percentLabel_(makeLabel(this, "percentLabel", layout::percentLabel)), finalProgresView_(new ProgressBar(this)),
      gradeLabel_(makeLabel(this, "gradeLabel", layout::gradeLabel)),
      finalResultLevelsLabel_(makeLabel(this, "finalResultLevelsLabel", layout::finalResultLevelsLabel)),
      nextBtn_(new CellButton(this)), wrongTextView_(makeReviewView(this, "wrongTextView", layout::wrongTextView)),
      rightTextView_(makeReviewView(this, "rightTextView", layout::rightTextView))
{
    setObjectName(QStringLiteral("resultsPage"));
    // The layout's frames are absolute, so the page must not be resized with its surroundings.
    setFixedSize(layout::screen);

    finalProgresView_->setObjectName(QStringLiteral("finalProgresView"));
    finalProgresView_->setGeometry(layout::finalProgresView);
    finalProgresView_->setColor(QColor(255, 255, 255, 40));
    // Half the height gives fully round ends. Dividing by 2.0 keeps the half pixel: a height of 7
    // would give 3.5, not 3.
    finalProgresView_->setCornerRadius(layout::finalProgresView.height() / 2.0);

    // The text may be longer than one line of its fixed frame, so it wraps inside it.
    finalResultLevelsLabel_->setWordWrap(true);

    nextBtn_->setObjectName(QStringLiteral("nextBtn"));
    nextBtn_->setGeometry(layout::nextBtn);
    nextBtn_->setBordered(false);
    nextBtn_->setCell(new PictureButtonCell);
    // Hidden until there is a result; drawResult then sets the visibility from showNextButton.
    nextBtn_->hide();
}

void ResultsPage::setTimerService(platform::TimerService& timers)
{
    finalProgresView_->setTimerService(timers);
}

// Safe to call again for a later run: apart from the recommendation text, which an empty string
// leaves alone, every text and flag is overwritten.
void ResultsPage::drawResult(const TestResult& result)
{
    // The colour follows the result's flag and not a threshold here, so the pass rule stays in the
    // engine.
    const QColor percentColor = result.resultBlue ? ProgressBar::kBlue : ProgressBar::kRed;
    setLabelText(percentLabel_,
                 AttributedString::getAttributedString(result.percentText, 72, percentColor, kTitleFont));

    // setProgres takes no value of its own, so the bar gets its new percentage first.
    finalProgresView_->setValue(double(result.percent));
    finalProgresView_->setProgres();
    finalProgresView_->setColorFlag(result.placement);

    setLabelText(completedLabel_,
                 AttributedString::getAttributedString(result.completedText, 30, Qt::white, kHeadingFont));

    // A text-less result (no recommendation found) leaves the label as it was.
    if (!result.finalResultText.isEmpty())
        setLabelText(finalResultLevelsLabel_,
                     AttributedString::getAttributedString(result.finalResultText, 16, Qt::white, kTextFont));
    // Visibility has its own flag, separate from the text check above: a label whose text was left
    // alone can still be shown or hidden.
    finalResultLevelsLabel_->setVisible(result.showFinalResultLabel);

    // pictureNamed keeps pictures it has read, so drawing another result does not load the file
    // again. If the picture is missing the pixmap is null, and the cell draws the title without
    // it.
    nextBtn_->setImage(pictureNamed(QStringLiteral("new_btn")));
    nextBtn_->setAttributedTitle(
        AttributedString::getAttributedString(result.nextButtonTitle, 16, Qt::white, kTextFont));
    // The controller's setFinal checks this visibility after drawing, to choose between focusing
    // the button and parking the focus.
    nextBtn_->setVisible(result.showNextButton);

    setLabelText(gradeLabel_, AttributedString::getAttributedString(result.grade, 40, Qt::white, kTitleFont));
}

void ResultsPage::writeReview(const Review& review)
{
    // The wrong list comes first. Both views have the same type, so swapped arguments would still
    // compile.
    ReviewText::write(*wrongTextView_, *rightTextView_, review);
}

void ResultsPage::hideEvent(QHideEvent* event)
{
    // Runs before the base handler, while the page's own state is still untouched by it.
    finalProgresView_->finishAnimation();
    QWidget::hideEvent(event);
}

}  // namespace wm
