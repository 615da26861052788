#include "testscreen/LevelsTestViewController.h"

#include "testscreen/ChalkLine.h"
#include "testscreen/Outlet.h"
#include "testscreen/ResultsPage.h"
#include "testscreen/TestScreenLayout.h"

#include "audio/SoundSystem.h"

#include "controls/CellButton.h"

#include "state/QXData.h"

#include <platform/NotificationCenter.h>

#include <QStackedWidget>
#include <QTextEdit>

namespace wm {

// The results page with its outlets, and the screen's divider lines over it.
void LevelsTestViewController::buildResultsPage(ResultsPage* page)
{
    resultsPage_ = page;
    page->setTimerService(timers_);
    nextBtn_ = page->nextBtn();
    horizontalLine_ = makeOutlet<ChalkLine>(page, "horizontalLine", layout::horizontalLine);
    verticalLine_ = makeOutlet<ChalkLine>(page, "verticalLine", layout::verticalLine);
    connect(nextBtn_, &QAbstractButton::clicked, this, [this] { nextTestAction(nextBtn_); });
    // Reading order: the right answers on the left, the wrong ones, then the next button below them.
    setTabOrder(page->rightTextView(), page->wrongTextView());
    setTabOrder(page->wrongTextView(), nextBtn_);
}

void LevelsTestViewController::setFinal()
{
    // The results of a run are settled once: its messages go out and its best result is kept once. A run
    // settled when the learner left it during the last answer's pause does not show them afterwards.
    if (engine_.isSettled())
        return;

    QXData::shared().setStateApp(StateApp::final);
    SoundSystem::Play(QStringLiteral("final"), QStringLiteral("final"));
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("updateIconToolbar"));
    tabView_->setCurrentIndex(1);
    nextBtn_->show();

    const TestEngine::Final final = engine_.finish();
    resultsPage_->drawResult(final.result);
    resultsPage_->writeReview(final.review);
    if (nextBtn_->isVisibleTo(this))
        nextBtn_->setFocus(Qt::OtherFocusReason);
    else
        parkFocus();
}

}  // namespace wm
