#include "testscreen/ResultsPage.h"

#include "controls/AttributedString.h"
#include "controls/ProgressBar.h"
#include "controls/Scroller.h"
#include "controls/colorButton.h"
#include "testscreen/ReviewText.h"

#include <QLabel>
#include <QTextEdit>

namespace wm {

namespace {

const QString kTitleFont = QStringLiteral("BebasNeue Bold");
const QString kHeadingFont = QStringLiteral("BebasNeue Regular");
const QString kTextFont = QStringLiteral("SF-Text-Regular");

// Puts a styled text on a plain-text label: its characters, font, colour and alignment.
void showText(QLabel& label, const AttributedText& text)
{
    label.setText(text.string());
    if (text.font())
        label.setFont(*text.font());
    if (text.foregroundColor()) {
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, *text.foregroundColor());
        label.setPalette(palette);
    }
    if (text.alignment())
        label.setAlignment(*text.alignment() | Qt::AlignVCenter);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& frame)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(frame);
    return label;
}

QTextEdit* makeReviewView(QWidget* parent, const char* name, const QRect& frame)
{
    auto* view = new QTextEdit(parent);
    view->setObjectName(QLatin1String(name));
    view->setGeometry(frame);
    view->setFrameShape(QFrame::NoFrame);
    view->setVerticalScrollBar(new Scroller(Qt::Vertical, view));
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 255, 18));
    view->setPalette(palette);
    ReviewText::prepare(*view);
    return view;
}

}  // namespace

ResultsPage::ResultsPage(QWidget* parent)
    : QWidget(parent), completedLabel_(makeLabel(this, "completedLabel", kCompletedLabel)),
      percentLabel_(makeLabel(this, "percentLabel", kPercentLabel)), finalProgresView_(new ProgressBar(this)),
      gradeLabel_(makeLabel(this, "gradeLabel", kGradeLabel)),
      finalResultLevelsLabel_(makeLabel(this, "finalResultLevelsLabel", kFinalResultLabel)),
      nextBtn_(new colorButton(this)), wrongTextView_(makeReviewView(this, "wrongTextView", kWrongTextView)),
      rightTextView_(makeReviewView(this, "rightTextView", kRightTextView))
{
    setObjectName(QStringLiteral("resultsPage"));
    setFixedSize(kSize);

    finalProgresView_->setObjectName(QStringLiteral("finalProgresView"));
    finalProgresView_->setGeometry(kProgressBar);
    finalProgresView_->setColor(QColor(255, 255, 255, 40));
    finalProgresView_->setCornerRadius(kProgressBar.height() / 2.0);

    finalResultLevelsLabel_->setWordWrap(true);

    nextBtn_->setObjectName(QStringLiteral("nextBtn"));
    nextBtn_->setGeometry(kNextButton);
    nextBtn_->setBordered(false);
    nextBtn_->setImagePosition(CellButton::ImagePosition::noImage);
    nextBtn_->setBgColor(ProgressBar::kBlue);
    nextBtn_->setCornerRadius(8);
    nextBtn_->setCursor(Qt::PointingHandCursor);
    nextBtn_->hide();
}

void ResultsPage::setTimerService(platform::TimerService& timers)
{
    finalProgresView_->setTimerService(timers);
}

void ResultsPage::drawResult(const TestResult& result)
{
    const QColor percentColor = result.resultBlue ? ProgressBar::kBlue : ProgressBar::kRed;
    showText(*percentLabel_, AttributedString::getAttributedString(result.percentText, 96, percentColor, kTitleFont));

    finalProgresView_->setValue(double(result.percent));
    finalProgresView_->setProgres();
    finalProgresView_->setColorFlag(result.placement);

    showText(*completedLabel_,
             AttributedString::getAttributedString(result.completedText, 30, Qt::white, kHeadingFont));

    // A text-less result (no recommendation found) leaves the label as it was.
    if (!result.finalResultText.isEmpty())
        showText(*finalResultLevelsLabel_,
                 AttributedString::getAttributedString(result.finalResultText, 16, Qt::white, kTextFont));
    finalResultLevelsLabel_->setVisible(result.showFinalResultLabel);

    nextBtn_->setAttributedTitle(
        AttributedString::getAttributedString(result.nextButtonTitle, 16, Qt::white, kTextFont));
    nextBtn_->setVisible(result.showNextButton);

    showText(*gradeLabel_, AttributedString::getAttributedString(result.grade, 60, Qt::white, kTitleFont));
}

void ResultsPage::writeReview(const Review& review)
{
    ReviewText::write(*wrongTextView_, *rightTextView_, review);
}

void ResultsPage::hideEvent(QHideEvent* event)
{
    if (finalProgresView_->hasTimer()) {
        finalProgresView_->setPercent(finalProgresView_->value());
        finalProgresView_->invalidateTimer();
    }
    QWidget::hideEvent(event);
}

}  // namespace wm
