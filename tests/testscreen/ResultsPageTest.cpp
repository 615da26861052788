/*
 * Tests the results page against real engine runs instead of hand-made data. The fixture writes a
 * question file into its own content folder, plays it through the engine with scripted answers on
 * a virtual clock, then hands the engine's final result and review to the page. The tests compare
 * what the page's widgets hold with the expected review segments, fixed layout frames, bar state
 * and grabbed pixels. Nothing is drawn until play() has finished a run, so a test first writes its
 * file, then plays, then reads the views. Time passes only when a test advances the timers.
 */
#include "ContentFixture.h"
#include "ReviewReadBack.h"

#include "controls/AttributedString.h"
#include "controls/FontBook.h"
#include "controls/ProgressBar.h"
#include "controls/Scroller.h"
#include "engine/TestEngine.h"
#include "state/DataCollection.h"
#include "state/QXData.h"
#include "testscreen/ResultsPage.h"
#include "testscreen/ReviewText.h"
#include "testscreen/TestScreenLayout.h"

#include <platform/TimerService.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

using namespace wm;

namespace {

// Copies one file from the source tree's resources into the test's content folder. A missing file
// ends the whole program through qFatal, so a font test can't go on quietly with a fallback font.
void copyResource(const ContentFolder& folder, const QString& fileName)
{
    QFile file(QStringLiteral(WORDMERE_SOURCE_DIR "/resources/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing resource %s", qPrintable(fileName));
    folder.write(fileName, file.readAll());
}

// An engine and a results page over a bundle of their own, on a virtual clock, questions in file order.
class ResultsPageTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the page already exists when the fonts reach
    // the folder. They still have to be there before play() draws the first review.
    explicit ResultsPageTest(bool withFonts = true)
    {
        if (withFonts) {
            for (const char* font : {"SF-Text-Regular.otf", "BebasNeue Bold.otf", "BebasNeue Regular.otf"})
                copyResource(folder, QString::fromLatin1(font));
        }
        DataCollection::instance().arrayAppend();
        // The engine's second step only counts that the results are due. play() checks this count
        // and draws the page itself, so the drawing happens at a known point.
        engine.setSteps({[this] { engine.presentNextQuestion(); }, [this] { ++resultsShown; }});
        // The page shares the engine's clock, so its bar moves only while a test advances the
        // timers.
        page.setTimerService(timers);
    }

    // Runs a test: an empty answer is the right one, "skip" skips, anything else is typed or chosen as is.
    void play(const QString& name, qint64 numberClass, const QStringList& answers)
    {
        // The ASSERTs in here return from play() alone. The calling test goes on afterwards, with
        // `final` still holding what it held before.
        ASSERT_EQ(engine.startTest(name, numberClass), TestEngine::StartResult::started);
        // Starting a run does not put up its first question here; later ones come from the first
        // engine step when the pause ends.
        engine.presentNextQuestion();
        for (const QString& answer : answers) {
            if (answer == "skip") {
                // A skipped question comes back after the others, so a list with a skip needs one
                // more answer than there are questions. With five questions and the third one
                // skipped, the sixth answer belongs to question 3.
                ASSERT_TRUE(engine.skipQuestion());
                // A skip has no answer pause, so running what is already due is enough to reach
                // the next question.
                timers.runDue();
                continue;
            }
            // The right answer may hold several accepted forms parted by "||", and the first is
            // given: "go||goes" is answered with "go".
            const QString given =
                answer.isEmpty() ? engine.currentQuestion().rightAnswer().split("||").front() : answer;
            const Verdict verdict =
                engine.currentQuestion().isChoice() ? engine.answerChoice(given) : engine.answerTyped(given);
            // An answer that was not judged would leave the run on the same question and shift the
            // rest of the list, so it stops the play here.
            ASSERT_NE(verdict, Verdict::notJudged) << answer.toStdString();
            // Letting the pause run out triggers the next step: another question or, after the
            // last answer, the results.
            timers.advance(TestEngine::answerPauseMs);
        }
        // Fails when the list has too few answers to end the run. The counter then goes back to
        // zero so that one test can play twice.
        ASSERT_EQ(resultsShown, 1);
        resultsShown = 0;
        // The result and review are kept because several tests compare the views with this very
        // review.
        final = engine.finish();
        page.drawResult(final.result);
        page.writeReview(final.review);
    }

    // A placement test of 15 with every other answer wrong.
    void playPlacementEveryOtherWrong()
    {
        QStringList lines;
        for (int p = 1; p <= 50; ++p)
            lines.append(choiceLine("block", QStringLiteral("P%1").arg(p), "r"));
        folder.writeLines("FirstTest.txt", lines);
        QStringList answers;
        // Even indexes are wrong, so 0, 2, ... 14 give eight wrong answers and 1, 3, ... 13 give
        // seven right ones.
        for (int q = 0; q < 15; ++q)
            answers.append(q % 2 ? "" : "w1");
        play("FirstTest", 0, answers);
    }

    // Both lists of that test run longer than their views.
    void showLongLists()
    {
        playPlacementEveryOtherWrong();
        page.show();
        // Scroll bar visibility and geometry are read after this, so the window must really be on
        // screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }

    ContentFolder folder;
    // The random source, timers and reporter stand before the engine built from them, so they are
    // constructed earlier and destroyed later than it.
    ScriptedRandom random = identityRandom();
    platform::VirtualTimerService timers;
    RecordingReporter reporter;
    TestEngine engine{reporter, random, timers};
    QStackedWidget tabs;  // before the page, which leaves it when destroyed
    ResultsPage page;
    // What finish() returned for the latest run played.
    TestEngine::Final final;
    int resultsShown = 0;
};

class ResultsPageWithoutFontTest : public ResultsPageTest {
protected:
    ResultsPageWithoutFontTest() : ResultsPageTest(false) {}
};

// Asks ReviewText for the family at the moment of the call, so the expectation follows the same
// font lookup as the review, be it the bundled font or a fallback.
QString reviewFamily()
{
    return ReviewText::font(14).family();
}

}  // namespace

TEST_F(ResultsPageTest, OutletsSitInTheirFixedFrames)
{
    struct Outlet {
        const char* name;
        QRect frame;
    };
    const Outlet outlets[] = {
        {"completedLabel", layout::completedLabel},
        {"percentLabel", layout::percentLabel},
        {"finalProgresView", layout::finalProgresView},
        {"gradeLabel", layout::gradeLabel},
        {"finalResultLevelsLabel", layout::finalResultLevelsLabel},
        {"nextBtn", layout::nextBtn},
        {"wrongTextView", layout::wrongTextView},
        {"rightTextView", layout::rightTextView},
    };
    const QRect area(QPoint(0, 0), layout::screen);
    for (const Outlet& outlet : outlets) {
        SCOPED_TRACE(outlet.name);
        // The outlets are looked up by object name, so renaming a widget fails here even if its
        // frame is unchanged.
        auto* widget = page.findChild<QWidget*>(outlet.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), outlet.frame);
        EXPECT_TRUE(area.contains(outlet.frame));
    }
    EXPECT_EQ(page.size(), layout::screen);
    for (QTextEdit* view : {page.wrongTextView(), page.rightTextView()}) {
        EXPECT_TRUE(view->isReadOnly());
        EXPECT_EQ(view->tabStopDistance(), ReviewText::kTabStopDistance);
    }
}

// Plays five questions with one skip and checks text, order and look of both lists. The wrong ones
// are answered in the order 2, 5, 3 but must be listed as 2, 3, 5. Question 3 has an empty
// explanation field, so its entry has no explanation segment, and "go||goes" is shown as "go,
// goes".
TEST_F(ResultsPageTest, ReviewSegmentsReadBackWithTheirLook)
{
    folder.writeLines("Easy.txt",
                      {choiceLine("class1", "Cat \U0001F431", "r1"),
                       fields({"class1", "Q two", "right2", "w1", "w2", "w3", "Because of two."}),
                       fields({"class1", "Q three", "right3", "w1", "w2", "w3", ""}),
                       typedLine("class1", "Cafe\u0301 is", "go||goes"), choiceLine("class1", "Q five", "right5")});
    // Answered in the order 2, 5, 3 for the wrong ones.
    play("Easy", 1, {"", "B", "skip", "goes", "E", "C"});

    const QList<ReviewSegment> wrong{
        {"2. Q two\n", ReviewStyle::question},
        {"\n\tGiven answer: B", ReviewStyle::givenAnswer},
        {"\n\tRight answer: right2", ReviewStyle::rightAnswer},
        {"\n\tExplanation: Because of two.", ReviewStyle::explanation},
        {"\n\n", ReviewStyle::spacer},
        {"3. Q three\n", ReviewStyle::question},
        {"\n\tGiven answer: C", ReviewStyle::givenAnswer},
        {"\n\tRight answer: right3", ReviewStyle::rightAnswer},
        {"\n\n", ReviewStyle::spacer},
        {"5. Q five\n", ReviewStyle::question},
        {"\n\tGiven answer: E", ReviewStyle::givenAnswer},
        {"\n\tRight answer: right5", ReviewStyle::rightAnswer},
        {"\n\n", ReviewStyle::spacer},
    };
    const QList<ReviewSegment> right{
        {"1. Cat \U0001F431\n", ReviewStyle::question},
        {"\n\tAnswer: r1\n\n", ReviewStyle::rightAnswer},
        {"4. Cafe\u0301 is\n", ReviewStyle::question},
        {"\n\tAnswer: go, goes\n\n", ReviewStyle::rightAnswer},
    };
    // These two checks give the family comparisons below their meaning: if the bundled font failed
    // to load, or had the system font's family, a fallback would pass unnoticed.
    ASSERT_TRUE(AttributedString::fontFromBundle(ReviewText::kFontName, 14).has_value());
    EXPECT_NE(reviewFamily(), FontBook::systemFont(14).family());
    const QTextDocument& wrongDoc = *page.wrongTextView()->document();
    const QTextDocument& rightDoc = *page.rightTextView()->document();
    EXPECT_EQ(readBack(wrongDoc), expectedRuns(wrong, reviewFamily()));
    EXPECT_EQ(readBack(rightDoc), expectedRuns(right, reviewFamily()));
    EXPECT_TRUE(allJustified(wrongDoc));
    EXPECT_TRUE(allJustified(rightDoc));
    EXPECT_EQ(wrongDoc.defaultTextOption().tabStopDistance(), 28);
    EXPECT_EQ(rightDoc.defaultTextOption().tabStopDistance(), 28);

    // The last UTF-16 unit of the emoji and the combining accent carry the question's look.
    for (const char* question : {"Cat \U0001F431", "Cafe\u0301 is"}) {
        SCOPED_TRACE(question);
        const QString text = QString::fromUtf8(question);
        const int end = rightDoc.find(text).selectionEnd();
        // A search without a match gives a null cursor, whose end is not above 0.
        ASSERT_GT(end, 0);
        // A cursor's charFormat() describes the character just before its position, so the
        // position must lie right behind the unit under test. For the accent that means stepping
        // back over the three units of " is".
        const int last = text == "Cat \U0001F431" ? end : end - 3;  // the accent is followed by " is"
        QTextCursor cursor(const_cast<QTextDocument*>(&rightDoc));
        cursor.setPosition(last);
        EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::white));
        EXPECT_EQ(cursor.charFormat().font().pixelSize(), 14);
        EXPECT_EQ(cursor.charFormat().font().family(), reviewFamily());
    }

    // A second results scene replaces both lists.
    play("Easy", 1, {"", "", "", "", ""});
    // Both references were taken before this second run, so the page has to refill its documents,
    // not replace them. With no wrong answers the first is empty; five right ones at two segments
    // each give 10 runs in the second.
    EXPECT_TRUE(wrongDoc.isEmpty());
    EXPECT_EQ(readBack(rightDoc).size(), 10);
}

// Question and answer text must go in as plain text. Read as HTML, the tags would vanish from the
// view and turn into bold or italic formats.
TEST_F(ResultsPageTest, TypedMarkupShowsAsTyped)
{
    folder.writeLines("Easy.txt", {typedLine("class1", "<b>Type</b>", "go")});
    play("Easy", 1, {"<i>x</i>"});
    const QList<ReviewSegment> wrong{
        {"1. <b>Type</b>\n", ReviewStyle::question},
        {"\n\tGiven answer: <i>x</i>", ReviewStyle::givenAnswer},
        {"\n\tRight answer: go", ReviewStyle::rightAnswer},
        {"\n\n", ReviewStyle::spacer},
    };
    EXPECT_EQ(readBack(*page.wrongTextView()->document()), expectedRuns(wrong, reviewFamily()));
    EXPECT_EQ(page.wrongTextView()->toPlainText(),
              "1. <b>Type</b>\n\n\tGiven answer: <i>x</i>\n\tRight answer: go\n\n");
}

// For a sentence question "||" parts whole accepted orders, and each one after the first goes on
// its own line behind two tabs. A typed question's forms are joined by commas instead. The answer
// "is she happy" counts as right without capital or question mark, and it matches the second
// order, not the first.
TEST_F(ResultsPageTest, ASentencesAcceptedOrdersStandOneALine)
{
    folder.writeLines("Hard.txt",
                      {sentenceLine("class2", "Put the words in order.", "I'd||time||if||help||I||had||you",
                                    "If I had time, I'd help you.||I'd help you if I had time."),
                       sentenceLine("class2", "Make a sentence.", "is||she||happy", "She is happy.||Is she happy?"),
                       typedLine("class2", "Type it.", "hadn't||had not")});
    play("Hard", 2, {"if had I time I'd help you", "is she happy", "had not"});
    EXPECT_EQ(page.wrongTextView()->toPlainText(),
              "1. Put the words in order.\n\n\tGiven answer: if had I time I'd help you"
              "\n\tRight answer: If I had time, I'd help you."
              "\n\t\tI'd help you if I had time.\n\n");
    // A typed answer's forms stay one list.
    EXPECT_EQ(page.rightTextView()->toPlainText(),
              "2. Make a sentence.\n\n\tAnswer: She is happy.\n\t\tIs she happy?\n\n"
              "3. Type it.\n\n\tAnswer: hadn't, had not\n\n");
    EXPECT_EQ(readBack(*page.wrongTextView()->document()), expectedRuns(final.review.wrong, reviewFamily()));
    EXPECT_TRUE(allJustified(*page.wrongTextView()->document()));
}

// A placement entry leaves out the right answer, so a wrong one has three segments: question,
// given answer and spacer. The eight wrong answers give 24 segments, and the right list holds the
// other seven.
TEST_F(ResultsPageTest, PlacementReviewShowsOnlyQuestionAndGivenAnswer)
{
    playPlacementEveryOtherWrong();
    QList<ReviewStyle> wrongStyles;
    for (const ReviewSegment& s : final.review.wrong)
        wrongStyles.append(s.style);
    const QList<ReviewStyle> entry{ReviewStyle::question, ReviewStyle::givenAnswer, ReviewStyle::spacer};
    QList<ReviewStyle> expected;
    for (int i = 0; i < 8; ++i)
        expected += entry;
    EXPECT_EQ(wrongStyles, expected);
    EXPECT_EQ(readBack(*page.wrongTextView()->document()), expectedRuns(final.review.wrong, reviewFamily()));
    EXPECT_EQ(readBack(*page.rightTextView()->document()), expectedRuns(final.review.right, reviewFamily()));
    EXPECT_EQ(page.rightTextView()->toPlainText().count("\tAnswer: r"), 7);
}

TEST_F(ResultsPageWithoutFontTest, AMissingReviewFontFallsBackToTheSystemFontWithOneLine)
{
    // A Qt message handler is a plain function pointer, so the lambda can't capture a local list;
    // a static one is reachable without capture. It is cleared because it outlives a single run of
    // the test.
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { lines.append(message); });
    folder.writeLines("Easy.txt", {choiceLine("class1", "Q one", "r1"), choiceLine("class1", "Q two", "r2")});
    play("Easy", 1, {"", "w"});
    // The former handler is put back before the checks, so that their own output is not collected.
    qInstallMessageHandler(previous);

    // The review asks for the font for several segments in two lists, yet the missing file may be
    // reported just once.
    EXPECT_EQ(lines.filter("SF-Text-Regular").size(), 1) << lines.join('\n').toStdString();
    const QString system = FontBook::systemFont(14).family();
    EXPECT_EQ(readBack(*page.wrongTextView()->document()), expectedRuns(final.review.wrong, system));
    EXPECT_EQ(readBack(*page.rightTextView()->document()), expectedRuns(final.review.right, system));
}

TEST_F(ResultsPageTest, HidingThePageFinishesTheBar)
{
    folder.writeLines("Easy.txt", {choiceLine("class1", "Q one", "r1"), choiceLine("class1", "Q two", "r2")});
    // An empty first tab gives the stack something to switch to, which is how the page gets hidden
    // below.
    tabs.addWidget(new QWidget);
    // The stack becomes the parent of the page, which is a member of the fixture and not a heap
    // object. The page must therefore be destroyed first, or the stack would delete it.
    tabs.addWidget(&page);
    tabs.setCurrentIndex(1);
    tabs.show();
    play("Easy", 1, {"", ""});
    ProgressBar& bar = *page.finalProgresView();
    ASSERT_TRUE(bar.hasTimer());
    // The bar's value is the target and is set at once, while percent() is the filled part that
    // climbs tick by tick.
    EXPECT_EQ(bar.value(), 100.0);
    timers.advance(3 * ProgressBar::kTickMs);
    EXPECT_LT(bar.percent(), 100.0);

    tabs.setCurrentIndex(0);
    EXPECT_FALSE(bar.hasTimer());
    // Hiding jumps to the target instead of freezing a half-filled bar, and no timer may stay
    // pending.
    EXPECT_EQ(bar.percent(), 100.0);
    EXPECT_EQ(timers.pendingCount(), 0);
}

TEST_F(ResultsPageTest, TheListsScrollWithAQuietKnobOnTheDarkBoard)
{
    showLongLists();

    for (QTextEdit* view : {page.wrongTextView(), page.rightTextView()}) {
        SCOPED_TRACE(view->objectName().toStdString());
        auto* scroller = qobject_cast<Scroller*>(view->verticalScrollBar());
        ASSERT_NE(scroller, nullptr);
        ASSERT_TRUE(scroller->isVisible());
        // The style option is filled by hand because the scroll bar's own initStyleOption() is
        // protected. The style needs range, position and page step to work out where the knob
        // lies.
        QStyleOptionSlider option;
        option.initFrom(scroller);
        option.orientation = Qt::Vertical;
        option.minimum = scroller->minimum();
        option.maximum = scroller->maximum();
        option.sliderPosition = scroller->sliderPosition();
        option.sliderValue = scroller->value();
        option.pageStep = scroller->pageStep();
        option.singleStep = scroller->singleStep();
        const QRect knob =
            scroller->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, scroller);
        ASSERT_FALSE(knob.isEmpty());
        // The knob's widget coordinates index the grabbed image directly, which holds at a device
        // pixel ratio of 1.
        const QColor middle = scroller->grab().toImage().pixelColor(knob.center());
        // Lighter than the board it stands on, far from white.
        EXPECT_GT(qGray(middle.rgb()), qGray(layout::boardColor.rgb()) + 30) << middle.name().toStdString();
        EXPECT_LT(qGray(middle.rgb()), 160) << middle.name().toStdString();
    }
}

TEST_F(ResultsPageTest, TheListsAreTintedEdgeToEdgeAlsoBesideTheirKnob)
{
    showLongLists();
    for (QTextEdit* view : {page.wrongTextView(), page.rightTextView()}) {
        SCOPED_TRACE(view->objectName().toStdString());
        ASSERT_TRUE(view->verticalScrollBar()->isVisible());
        const QImage image = view->grab().toImage();
        const int bottom = image.height() - 2;
        // Compares a point near the right edge, in the scroll bar's strip, with one near the left
        // edge in the same row. Equal colours mean the tint runs on under the bar; the next check
        // rules out that both simply show the board.
        EXPECT_EQ(image.pixelColor(image.width() - 2, bottom), image.pixelColor(2, bottom));
        EXPECT_NE(image.pixelColor(2, bottom), layout::boardColor);
    }
}
