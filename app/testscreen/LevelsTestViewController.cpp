/*
 * Runs the test screen: it builds the pages, shows the question the engine presents, and hands
 * tile choices, typed text and board sentences to the engine for a verdict. The engine holds the
 * run and calls back for the next question and for the end, and both callbacks are checked against
 * the app state recorded when the run began. A serial number, raised with each question, lets late
 * clicks and delayed board work recognise that their question has gone. The controls of the
 * question page exist from construction on, but the tile and picture lists are filled in
 * viewDidLoad, so the view has to be loaded before a question is shown.
 */
#include "testscreen/LevelsTestViewController.h"

#include "testscreen/AnswerView.h"
#include "testscreen/ChalkLine.h"
#include "testscreen/Image.h"
#include "testscreen/ImageQuestionView.h"
#include "testscreen/LabelText.h"
#include "testscreen/Outlet.h"
#include "testscreen/PictureButtonCell.h"
#include "testscreen/Pictures.h"
#include "testscreen/ResultsPage.h"
#include "testscreen/SentenceBoard.h"
#include "testscreen/TestScreenLayout.h"

#include "audio/SoundSystem.h"

#include "controls/AttributedString.h"
#include "controls/FocusRing.h"
#include "controls/FontBook.h"
#include "controls/PageControl.h"
#include "controls/RLButton.h"
#include "kit/Alert.h"
#include "kit/Navigation.h"

#include "state/QXData.h"

#include <platform/NotificationCenter.h>
#include <platform/WindowNotifications.h>

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStackedWidget>

namespace wm {

namespace {

const QColor kTextColor(Qt::white);
constexpr qreal kTitleSize = 23;
constexpr qreal kChoiceSize = 18;
constexpr qreal kLongChoiceSize = 13;
constexpr qreal kOkTitleSize = 22;
constexpr qreal kFieldFontSize = 20;
constexpr qreal kDividerRadius = 4;
constexpr qreal kPictureRadius = 10;
constexpr qint64 kFieldPauseMs = 1000;
const QString kOkFont = QStringLiteral("SFCompact-Dysplay");

AttributedText chalkText(const QString& text, qreal size, Qt::Alignment alignment)
{
    return AttributedString::attributedString(text, size, alignment, kTextColor, LevelsTestViewController::chalkBoard);
}

// Folds every state other than answered into notanswered.
Answer answerOf(QuestionState state)
{
    return state == QuestionState::answered ? Answer::answered : Answer::notanswered;
}

}  // namespace

LevelsTestViewController::LevelsTestViewController(UsageMessageSink& reporter, RandomSource& random,
                                                   platform::TimerService& timers, QWidget* parent)
    : ViewController(parent), engine_(reporter, random, timers), timers_(timers)
{
    setObjectName(QStringLiteral("LevelsTestViewController"));
    setMinimumSize(layout::screen);

    tabView_ = makeOutlet<QStackedWidget>(this, "tabView", QRect(QPoint(0, 0), layout::screen));
    auto* questionPage = new QWidget;
    auto* resultsPage = new ResultsPage;
    tabView_->addWidget(questionPage);
    tabView_->addWidget(resultsPage);
    buildQuestionPage(questionPage);
    buildResultsPage(resultsPage);
    // The board is handed widgets that buildQuestionPage creates, so it has to be made after the
    // pages.
    board_ = new SentenceBoard({this, lootBox_, questionDragDrop_, answerOkButton_, okButton_}, timers_, this);

    // The first step shows the next question, the second ends the run. When the app has left the
    // test state by then, the first does nothing, while the second still settles the due results
    // instead of showing the final page.
    engine_.setSteps({[this] {
                          if (isStillInTest())
                              setQuiz();
                      },
                      [this] {
                          if (isStillInTest())
                              setFinal();
                          else
                              engine_.settleDueResults();
                      }});
    observeLeaving();
}

// Runs on the system's random source and timers; the other constructor lets the caller supply
// both.
LevelsTestViewController::LevelsTestViewController(UsageMessageSink& reporter, QWidget* parent)
    : LevelsTestViewController(reporter, RandomSource::system(), platform::TimerService::system(), parent)
{
}

LevelsTestViewController::~LevelsTestViewController()
{
    // The observers capture this screen, so they must be gone before it is.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void LevelsTestViewController::observeLeaving()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // Every change of the navigation state posts "updateIconToolbar"; `final` is the results' own.
    center.addObserver(this, QStringLiteral("updateIconToolbar"), [this](const platform::Notification&) {
        // The run's own state means the test goes on, and final is handled by the results; a
        // change to anything else means the test was left, so what is due is settled at once.
        const StateApp state = QXData::shared().stateApp();
        if (state != runState_ && state != StateApp::final)
            engine_.settleDueResults();
    });
    center.addObserver(this, QLatin1String(platform::NSApplicationWillTerminateNotification),
                       [this](const platform::Notification&) { engine_.settleDueResults(); });
}

void LevelsTestViewController::buildQuestionPage(QWidget* page)
{
    classLabel_ = makeOutlet<QLabel>(page, "classLabel", layout::classLabel);
    numberQuestionLabel_ = makeOutlet<QLabel>(page, "numberQuestionLabel", layout::numberQuestionLabel);
    pageControl_ = makeOutlet<PageControl>(page, "pageControl", layout::pageControl);
    pageControl_->setTimerService(timers_);

    questionFourPic_ = makeOutlet<QWidget>(page, "questionFourPic", layout::questionPanel);
    questionLabel_ = makeOutlet<QLabel>(questionFourPic_, "questionLabel", layout::panelLabel);
    QList<ImageQuestionView*> fourPictures;
    for (int i = 0; i < 4; ++i) {
        // Centres the row: half the width left over by four pictures and three gaps is the left
        // margin. For a panel of 500 with sides of 100 and gaps of 10, the pictures start at 35,
        // 145, 255 and 365.
        const int left =
            (layout::questionPanel.width() - 4 * layout::fourPicturesSide - 3 * layout::fourPicturesGap) / 2 +
            i * (layout::fourPicturesSide + layout::fourPicturesGap);
        const QByteArray name = "imageQuestionView" + QByteArray::number(i + 1);
        fourPictures.append(makeOutlet<ImageQuestionView>(
            questionFourPic_, name.constData(),
            QRect(left, layout::fourPicturesTop, layout::fourPicturesSide, layout::fourPicturesSide)));
    }
    imageQuestionView1_ = fourPictures[0];
    imageQuestionView2_ = fourPictures[1];
    imageQuestionView3_ = fourPictures[2];
    imageQuestionView4_ = fourPictures[3];

    questionBigPic_ = makeOutlet<QWidget>(page, "questionBigPic", layout::questionPanel);
    imageQuestionView0_ =
        makeOutlet<ImageQuestionView>(questionBigPic_, "imageQuestionView0", layout::imageQuestionView0);
    questionLabelBP_ = makeOutlet<QLabel>(questionBigPic_, "questionLabelBP", layout::questionLabelBP);

    questionDragDrop_ = makeOutlet<QWidget>(page, "questionDragDrop", layout::questionPanel);
    questionLabelDD_ = makeOutlet<QLabel>(questionDragDrop_, "questionLabelDD", layout::panelLabel);
    lootBox_ = makeOutlet<QWidget>(questionDragDrop_, "lootBox", layout::lootBox);

    for (ImageQuestionView* view :
         {imageQuestionView0_, imageQuestionView1_, imageQuestionView2_, imageQuestionView3_, imageQuestionView4_})
        view->imageQuestion->setCornerRadius(kPictureRadius);
    for (QLabel* label : {questionLabel_, questionLabelBP_, questionLabelDD_, classLabel_, numberQuestionLabel_}) {
        label->setTextFormat(Qt::PlainText);
        // The question texts may wrap; the class and number labels stay on one line.
        label->setWordWrap(label != classLabel_ && label != numberQuestionLabel_);
    }

    answerFourVariant_ = makeOutlet<QWidget>(page, "answerFourVariant", layout::answerFourVariant);
    QList<AnswerView*> tiles;
    for (int i = 0; i < 4; ++i) {
        // Tags start at 1, and answerWithTile subtracts 1 to index arrayAnswers_, so the creation
        // order, the tags and that list have to agree.
        auto* tile = new AnswerView(i + 1, answerFourVariant_);
        tile->setObjectName(QStringLiteral("answer%1").arg(i + 1));
        // Fills two columns row by row: i = 1 lands at the right of the first row, i = 2 at the
        // left of the second.
        const QPoint topLeft((i % 2) * (layout::tile.width() + layout::tileColumnGap),
                             (i / 2) * (layout::tile.height() + layout::tileRowGap));
        tile->setGeometry(QRect(topLeft, layout::tile));
        connectAnswerButton(tile->answerButton);
        tiles.append(tile);
    }
    answer1_ = tiles[0];
    answer2_ = tiles[1];
    answer3_ = tiles[2];
    answer4_ = tiles[3];

    answerInputText_ = makeOutlet<QWidget>(page, "answerInputText", layout::answerInputText);
    inputBG_ = makeOutlet<Image>(answerInputText_, "inputBG", layout::inputBG);
    inputAnswer_ = makeOutlet<QLineEdit>(answerInputText_, "inputAnswer", layout::inputAnswer);
    inputAnswer_->setFrame(false);
    QPalette fieldPalette = inputAnswer_->palette();
    // A transparent base lets the picture of inputBG_, created before the field and so lying
    // beneath it, show through as the field's background.
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    fieldPalette.setColor(QPalette::Text, kTextColor);
    inputAnswer_->setPalette(fieldPalette);
    showFocusRing(inputAnswer_);
    okButtonInput_ = makeOutlet<CellButton>(answerInputText_, "okButtonInput", layout::okButtonInput);

    answerOkButton_ = makeOutlet<QWidget>(page, "answerOkButton", layout::answerOkButton);
    okButton_ = makeOutlet<CellButton>(answerOkButton_, "okButton", layout::okButton);

    // Both OK buttons go through the same press check as the tiles and end in checkAnswer.
    for (CellButton* button : {okButton_, okButtonInput_}) {
        button->setBordered(false);
        button->setCell(new PictureButtonCell);
        connectAnswerButton(button);
    }

    // Return in the field submits directly, without the press check that buttons need, because
    // nothing is held down between two events here.
    connect(inputAnswer_, &QLineEdit::returnPressed, this, [this] { checkAnswer(inputAnswer_); });
    // textEdited reports the user's edits and not changes made by code, so the clear() in setQuiz
    // does not come through here.
    connect(inputAnswer_, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });

    // No panel shows until showPanelsOfKind picks those that fit the question.
    for (QWidget* panel :
         {questionBigPic_, questionDragDrop_, questionFourPic_, answerOkButton_, answerInputText_, answerFourVariant_})
        panel->hide();
    classLabel_->hide();
}

void LevelsTestViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The position in this list is the tile's tag minus 1, and choices are written to the tiles in
    // the same order.
    arrayAnswers_ = {answer1_, answer2_, answer3_, answer4_};
    arrayInageQuestion_ = {imageQuestionView1_, imageQuestionView2_, imageQuestionView3_, imageQuestionView4_};
    // Backing comes before setUpTheme, because a line without a layer would drop the pattern it is
    // given there.
    horizontalLine_->makeLayerBacked();
    verticalLine_->makeLayerBacked();
    setUpTheme();
}

void LevelsTestViewController::setUpTheme()
{
    for (ChalkLine* line : {horizontalLine_, verticalLine_})
        line->setCornerRadius(kDividerRadius);
    for (ChalkLine* line : {horizontalLine_, verticalLine_})
        line->setPattern(pictureNamed(QStringLiteral("mel")));
    // Without this font installed the field keeps the one it has.
    if (const auto font = FontBook::shared().installedFont(chalkBoard, kFieldFontSize))
        inputAnswer_->setFont(*font);
}

void LevelsTestViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Covers the whole widget, since a window larger than the fixed layout leaves margins round
    // the centred page.
    painter.fillRect(rect(), layout::boardColor);
}

void LevelsTestViewController::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    // The fixed layout stays in one piece, centred in whatever room the window gives.
    const QSize room = size().expandedTo(layout::screen);
    // The room is never taken as smaller than the layout, so the offsets cannot go negative: a
    // smaller window gets the page at 0, 0 and cuts off its right and bottom.
    tabView_->setGeometry(
        QRect(QPoint((room.width() - layout::screen.width()) / 2, (room.height() - layout::screen.height()) / 2),
              layout::screen));
}

void LevelsTestViewController::later(qint64 delayMs, std::function<void()> step)
{
    // The guarded pointer turns the step into nothing if the screen is destroyed before the timer
    // fires. That is what allows the steps passed in here to capture this.
    QPointer<LevelsTestViewController> self(this);
    timers_.schedule(delayMs, [self, step = std::move(step)] {
        if (self)
            step();
    });
}

// Starting and leaving a run.

void LevelsTestViewController::startTest(const QString& name, qint64 numberOfClass)
{
    // Loading comes first because showing a question walks the lists that viewDidLoad fills.
    loadView();
    beginRun(engine_.startTest(name, numberOfClass));
}

void LevelsTestViewController::beginRun(TestEngine::StartResult started)
{
    // isStillInTest and the leaving observer compare later app states with this one, so it is
    // taken anew for each run, restarts and next classes included.
    runState_ = QXData::shared().stateApp();
    const TestRun& run = engine_.run();

    classLabel_->setHidden(engine_.isPlacementTest());
    setLabelText(classLabel_, chalkText(QStringLiteral("Class ") + QString::number(run.numberClass()), kTitleSize,
                                        Qt::AlignHCenter));

    tabView_->setCurrentIndex(0);

    const int count = int(run.questionCount());
    // For 20 questions the control gets 20 tick marks and the range 0 to 19. For an empty run qMax
    // keeps the upper end of the range at 0.
    pageControl_->setNumberOfTickMarks(count);
    pageControl_->setMinValue(0);
    pageControl_->setMaxValue(count - 1);
    pageControl_->setRange(0, qMax(count - 1, 0));
    pageControl_->setBlat();

    if (started == TestEngine::StartResult::noQuestions) {
        // On the next turn: the shell's start observer sets the state `test` after this start returns.
        const quint64 runNumber = engine_.runNumber();
        later(0, [this, runNumber] {
            // If another run starts before this step is reached, the number no longer matches and
            // the new run is not thrown back to the menu.
            if (engine_.isCurrentRun(runNumber))
                leaveForMenu();
        });
        return;
    }
    setQuiz();
}

void LevelsTestViewController::leaveForMenu()
{
    QXData& data = QXData::shared();
    // A placement test returns to the mode menu; another run returns to the class menu of its own
    // level, which is why the level name is passed along.
    if (engine_.isPlacementTest()) {
        data.setStateApp(StateApp::menu);
        navigation::showModeMenu();
        return;
    }
    data.setStateApp(StateApp::menuClass);
    navigation::showClassMenu(engine_.run().levelName());
}

bool LevelsTestViewController::isStillInTest() const
{
    return QXData::shared().stateApp() == runState_;
}

// Presentation.

void LevelsTestViewController::setQuiz()
{
    loadView();
    // From here on, a press begun on the old question and board work still waiting for it carry an
    // outdated serial and are dropped.
    ++questionSerial_;
    // The old question's controls go: the keyboard waits on the screen for the new one's.
    parkFocus();
    const QPixmap neutral = pictureNamed(QStringLiteral("answerDefolt"));
    for (AnswerView* tile : arrayAnswers_) {
        // The tiles are reopened for typed and drag questions too, although they are not shown
        // there: enabledAnswer reads these flags, and skipQuestion refuses to act while all four
        // are shut.
        tile->answerButton->setFakeEnabled(true);
        tile->answerImage->setImage(neutral);
    }
    inputBG_->setImage(neutral);

    const qint64 index = engine_.presentNextQuestion();
    // A negative index means there is no question to present. The tiles are already neutral by
    // now, but the labels and panels stay as they were.
    if (index < 0)
        return;
    pageControl_->setValue(int(QXData::shared().numberQuestion));

    const TestRun& run = engine_.run();
    // The index counts from 0 and the label from 1: index 0 of 20 reads "Question 1/20".
    setLabelText(numberQuestionLabel_,
                 chalkText(QStringLiteral("Question %1/%2").arg(index + 1).arg(run.questionCount()), kTitleSize,
                           Qt::AlignHCenter));

    // answerWithText swaps the picture of okButton_ and takes its title away, so both are written
    // again for each question.
    const QPixmap okImage = pictureNamed(QStringLiteral("new_btn"));
    for (CellButton* button : {okButton_, okButtonInput_}) {
        button->setAttributedTitle(AttributedString::attributedString(QStringLiteral("OK"), kOkTitleSize,
                                                                      Qt::AlignHCenter, kTextColor, kOkFont));
        button->setImage(okImage);
    }

    for (QWidget* panel :
         {questionBigPic_, questionDragDrop_, questionFourPic_, answerOkButton_, answerInputText_, answerFourVariant_})
        panel->hide();
    // A question of kind fouranswer hides these one by one inside the shared panel, and showing
    // the panel alone would not bring them back.
    for (ImageQuestionView* view : arrayInageQuestion_)
        view->show();

    // checkAnswer prefers text in the field over the board's sentence, so text left from an
    // earlier question would be judged in place of the words dragged for this one.
    inputAnswer_->clear();
    inputAnswer_->setEnabled(false);

    const QString question = engine_.currentQuestion().questionText();
    // The text goes to the labels of all three question panels, as the panel to show is chosen
    // further down.
    setLabelText(questionLabel_, chalkText(question, kTitleSize, Qt::AlignHCenter));
    setLabelText(questionLabelBP_, chalkText(question, kTitleSize, Qt::AlignLeft));
    setLabelText(questionLabelDD_, chalkText(question, kTitleSize, Qt::AlignHCenter));

    writeChoices();
    showPanelsOfKind();
    // isVisibleTo asks whether the panel would show along with this screen, so the answer holds
    // even while the window itself is not up yet.
    if (answerFourVariant_->isVisibleTo(this))
        answer1_->answerButton->setFocus(Qt::OtherFocusReason);
}

void LevelsTestViewController::writeChoices()
{
    const QStringList choices = engine_.dealChoices();
    // The choices are matched to tiles by position, so a deal of any other size than the tile list
    // is not written at all.
    if (choices.size() != arrayAnswers_.size())
        return;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        QLabel* label = arrayAnswers_[i]->answerLabel;
        AttributedText text = chalkText(choices[i], kChoiceSize, Qt::AlignHCenter);
        // Text too wide at size 18 is set again at size 13. If it is still too wide, it wraps,
        // since the tile's label has word wrap on.
        if (text.size().width() > layout::choiceTextWidth)
            text = chalkText(choices[i], kLongChoiceSize, Qt::AlignHCenter);
        setLabelText(label, text);
    }
}

void LevelsTestViewController::showPanelsOfKind()
{
    const QuestionLine line = engine_.currentQuestion();
    switch (line.kind()) {
    case QuestionKind::fouranswer:
        // This kind shares its panel with fourimage but has no pictures, so just the question text
        // is left showing.
        for (ImageQuestionView* view : arrayInageQuestion_)
            view->hide();
        questionFourPic_->show();
        answerFourVariant_->show();
        break;
    case QuestionKind::oneforfour:
        imageQuestionView0_->imageQuestion->setImage(pictureNamed(line.questionPicture()));
        questionBigPic_->show();
        answerFourVariant_->show();
        break;
    case QuestionKind::fourimage: {
        const QStringList pictures = line.questionPictures();
        // value() gives an empty name when the question lists fewer pictures than there are views,
        // where plain indexing would run past the end.
        for (qsizetype i = 0; i < arrayInageQuestion_.size(); ++i)
            arrayInageQuestion_[i]->imageQuestion->setImage(pictureNamed(pictures.value(i)));
        questionFourPic_->show();
        answerFourVariant_->show();
        break;
    }
    case QuestionKind::input:
    case QuestionKind::drag: {
        const bool typed = line.kind() == QuestionKind::input;
        imageQuestionView0_->imageQuestion->setImage(pictureNamed(line.questionPicture()));
        // Both OK buttons start disabled, so an untouched question cannot be submitted with them;
        // controlTextDidChange turns okButtonInput_ on once the field holds text.
        okButton_->setEnabled(false);
        okButtonInput_->setEnabled(false);
        // Run and serial are noted now and compared when the step runs, so a restart or a new
        // question in between cancels the board building. Either number alone would not identify
        // the question as strictly.
        const quint64 runNumber = engine_.runNumber();
        const quint64 serial = questionSerial_;
        later(0, [this, runNumber, serial, typed] {
            if (engine_.isCurrentRun(runNumber) && serial == questionSerial_)
                generateDndObjects(typed);
        });
        if (typed) {
            // The field has to be enabled before the focus call below, because a disabled widget
            // cannot take the keyboard.
            inputAnswer_->setEnabled(true);
            questionBigPic_->show();
            answerInputText_->show();
            inputAnswer_->setFocus(Qt::OtherFocusReason);
        }
        break;
    }
    // setQuiz has hidden the panels already, so such a question shows neither a question panel nor
    // an answer panel.
    case QuestionKind::unusable:
        break;
    }
}

// Answers.

void LevelsTestViewController::connectAnswerButton(QAbstractButton* button)
{
    // The click arrives on release, possibly after a timer has brought up the next question. A
    // press at serial 7 that is released at serial 8 fails the comparison below and is ignored.
    connect(button, &QAbstractButton::pressed, this, [this] { pressedSerial_ = questionSerial_; });
    connect(button, &QAbstractButton::clicked, this, [this, button] {
        // Timers keep running while a button is held: the question may have changed since the press.
        if (pressedSerial_ == questionSerial_)
            checkAnswer(button);
    });
}

void LevelsTestViewController::checkAnswer(QObject* sender)
{
    // This test has to come before the one for QAbstractButton: a tile's button is one as well and
    // would be taken for an OK button.
    if (auto* tile = qobject_cast<RLButton*>(sender)) {
        answerWithTile(tile);
    } else if (auto* field = qobject_cast<QLineEdit*>(sender)) {
        const QString given = field->text();
        holdFieldDisabled();
        answerWithText(given);
    } else if (qobject_cast<QAbstractButton*>(sender)) {
        holdFieldDisabled();
        const QString typed = inputAnswer_->text();
        // An empty field means the answer was put together on the board, so the sentence is taken
        // from there.
        answerWithText(typed.isEmpty() ? dropResult() : typed);
    }
}

void LevelsTestViewController::answerWithTile(RLButton* button)
{
    const int tag = button->tag();
    // Tag 3 picks entry 2. The upper bound is the size of the list, so before viewDidLoad has
    // filled it every tag is turned away here.
    if (tag < 1 || tag > arrayAnswers_.size())
        return;
    AnswerView* tile = arrayAnswers_[tag - 1];
    // Read before the engine judges, so that the mark below goes to the question that was answered
    // even if the call changes the engine's position.
    const qint64 index = engine_.run().numberQuestion();
    const Verdict verdict = engine_.answerChoice(tile->answerLabel->text());
    // An answer the engine does not judge leaves the tiles open and makes no sound.
    if (verdict == Verdict::notJudged)
        return;
    closeTiles();
    tile->answerImage->setImage(
        pictureNamed(verdict == Verdict::right ? QStringLiteral("answerRight") : QStringLiteral("answerWrong")));
    playVerdict(verdict);
    markAnswered(index);
}

void LevelsTestViewController::answerWithText(const QString& given)
{
    // As with a tile, the index is fixed before judging. A verdict then colours both the field's
    // background and okButton_, whichever of their two panels is showing.
    const qint64 index = engine_.run().numberQuestion();
    const Verdict verdict = engine_.answerTyped(given);
    if (verdict == Verdict::notJudged)
        return;
    closeTiles();
    const bool right = verdict == Verdict::right;
    inputBG_->setImage(pictureNamed(right ? QStringLiteral("answerRight") : QStringLiteral("answerWrong")));
    okButton_->setImage(pictureNamed(right ? QStringLiteral("new_right") : QStringLiteral("new_wrong")));
    // An empty title takes the "OK" caption off, so the verdict picture stands alone until setQuiz
    // writes the caption again.
    okButton_->setAttributedTitle(AttributedText());
    playVerdict(verdict);
    markAnswered(index);
}

void LevelsTestViewController::closeTiles()
{
    // Shutting the tiles also makes enabledAnswer false, which blocks skipQuestion until the next
    // question reopens them. That is why typed answers come through here too.
    for (AnswerView* tile : arrayAnswers_)
        tile->answerButton->setFakeEnabled(false);
}

void LevelsTestViewController::markAnswered(qint64 index)
{
    // The mark is taken from the state the run has recorded, not from the verdict, so the page
    // control agrees with the engine.
    pageControl_->setAnswer(index, answerOf(engine_.run().states().value(index)));
}

void LevelsTestViewController::playVerdict(Verdict verdict)
{
    const QString sound = verdict == Verdict::right ? QStringLiteral("right") : QStringLiteral("wrong");
    SoundSystem::Play(sound, sound);
}

void LevelsTestViewController::holdFieldDisabled()
{
    // A disabled field would hand the focus on to the next control, the toolbar's perhaps: keys typed in
    // the pause go nowhere instead.
    if (inputAnswer_->hasFocus())
        parkFocus();
    inputAnswer_->setEnabled(false);
    // The field comes back after 1000 ms whatever came of the answer. Whether it also gets the
    // keyboard is decided separately at that moment.
    later(kFieldPauseMs, [this] {
        inputAnswer_->setEnabled(true);
        focusTypedField();
    });
}

void LevelsTestViewController::parkFocus()
{
    setFocus(Qt::OtherFocusReason);
}

void LevelsTestViewController::focusTypedField()
{
    // The keyboard moves to the field just when its panel is up, the field is enabled and the
    // engine reports enabledAnswer. Otherwise the delayed call after a pause could pull the focus
    // away from another control.
    if (answerInputText_->isVisibleTo(this) && inputAnswer_->isEnabled() && engine_.enabledAnswer())
        inputAnswer_->setFocus(Qt::OtherFocusReason);
}

void LevelsTestViewController::controlTextDidChange()
{
    // Deleting the last character turns the button off again.
    okButtonInput_->setEnabled(!inputAnswer_->text().isEmpty());
}

bool LevelsTestViewController::enabledAnswer() const
{
    // Goes by the tile members and not by arrayAnswers_, so the result is right even before
    // viewDidLoad has filled that list. One open tile is enough for true.
    for (const AnswerView* tile : {answer1_, answer2_, answer3_, answer4_}) {
        if (tile->answerButton->fakeEnabled())
            return true;
    }
    return false;
}

// Navigation.

void LevelsTestViewController::skipQuestion()
{
    // The tiles are checked first, so during the pause after a verdict the engine is not even
    // asked to skip.
    if (!enabledAnswer() || !engine_.skipQuestion())
        return;
    // After a skip the field rests for the same pause as after an answer, which keeps keys typed
    // late out of it.
    holdFieldDisabled();
}

void LevelsTestViewController::restartTest()
{
    // One sheet at a time: a further request is ignored while the first waits for its answer.
    if (restartSheet_)
        return;
    auto* alert = new Alert(this);
    alert->alertStyle = QMessageBox::Warning;
    alert->messageText = QStringLiteral("Are you sure you want to lose your test progress?");
    // The order carries meaning: OK comes first and answers as firstButtonReturn, and index 1, the
    // default set below, is Cancel.
    alert->buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    // Return and Escape keep the test; only a click or Tab then Space on OK restarts it.
    alert->defaultButton = 1;
    alert->icon = pictureNamed(QStringLiteral("icon"));
    restartSheet_ = alert;
    const bool opened = alert->beginSheetModal(window(), [this](int response) {
        restartSheet_ = nullptr;  // answered; the alert goes away later
        // Just the first button restarts. Any other response keeps the run going and gives a typed
        // question its keyboard focus back, which the sheet had taken.
        if (response == Alert::firstButtonReturn)
            beginRun(engine_.restartTest());
        else
            focusTypedField();
    });
    // A sheet that did not open has no response to wait for, so the alert is deleted at once and
    // the run goes on untouched.
    if (!opened) {
        delete alert;
        return;
    }
    for (QAbstractButton* button : alert->box()->buttons())
        showFocusRing(button);
}

void LevelsTestViewController::restartTestInFinal()
{
    tabView_->setCurrentIndex(0);
    beginRun(engine_.restartTestInFinal());
}

void LevelsTestViewController::nextTestAction(QObject*)
{
    // noQuestions is merely a starting value. The engine receives its address to report how the
    // next class started, and it is read for nextClass alone; with any other action no run begins
    // here.
    TestEngine::StartResult started = TestEngine::StartResult::noQuestions;
    if (engine_.nextTestAction(&started) == TestEngine::NextAction::nextClass)
        beginRun(started);
}

// What the shell reads.

QString LevelsTestViewController::levelName() const
{
    return engine_.run().levelName();
}

qint64 LevelsTestViewController::numberClass() const
{
    return engine_.run().numberClass();
}

float LevelsTestViewController::percentRightAnswer() const
{
    return engine_.run().percentRightAnswer();
}

QAbstractButton* LevelsTestViewController::answerButton(int number) const
{
    const QList<AnswerView*> tiles{answer1_, answer2_, answer3_, answer4_};
    // Numbers count from 1 like the tags: 1 gives the first tile's button, while 0 and 5 give
    // null.
    return number >= 1 && number <= tiles.size() ? tiles[number - 1]->answerButton : nullptr;
}

QAbstractButton* LevelsTestViewController::nextBtn() const
{
    return nextBtn_;
}

// The screen's side of the board.

void LevelsTestViewController::generateDndObjects(bool isDnD)
{
    // The board gets its words first and is laid out in a later step. By then the question may
    // have changed, so the layout is given a check that run and serial are still those noted here.
    board_->build(engine_.dealWords());
    const quint64 runNumber = engine_.runNumber();
    const quint64 serial = questionSerial_;
    // The flag arrives from showPanelsOfKind as true for a typed question and false for a drag
    // one.
    board_->layOutLater(
        isDnD, [this, runNumber, serial] { return engine_.isCurrentRun(runNumber) && serial == questionSerial_; });
}

const QString& LevelsTestViewController::dropResult() const
{
    return board_->dropResult();
}

void LevelsTestViewController::mousePressEvent(QMouseEvent* event)
{
    // Word tiles leave mouse events to their parents, so a press on one arrives here. The base
    // class goes first in all three handlers, so whatever the board then sets on the event is what
    // stands.
    ViewController::mousePressEvent(event);
    board_->handleMouseEvent(event);
}

void LevelsTestViewController::mouseMoveEvent(QMouseEvent* event)
{
    ViewController::mouseMoveEvent(event);
    board_->handleMouseEvent(event);
}

void LevelsTestViewController::mouseReleaseEvent(QMouseEvent* event)
{
    ViewController::mouseReleaseEvent(event);
    board_->handleMouseEvent(event);
}

}  // namespace wm
