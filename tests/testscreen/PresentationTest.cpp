/*
 * Checks what the test screen shows for each kind of question: the open panels, the pictures, the
 * texts, the enabled controls and the dot row. A test writes a mode of question lines, starts a
 * class, steps the timers so that the layout or the pause can run, and then reads the widgets by
 * object name or through the screen. Expected question texts and choices come from parsing the
 * same line with QuestionLine. The later tests cover text size, plain text, the placement test and
 * the object names.
 */
#include "TestScreenFixture.h"

#include "testscreen/AnswerView.h"
#include "testscreen/Image.h"
#include "testscreen/ImageQuestionView.h"
#include "testscreen/SentenceBoard.h"

#include "controls/AttributedString.h"
#include "controls/CellButton.h"
#include "controls/PageControl.h"
#include "controls/RLButton.h"

#include "state/QXData.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace wm;

namespace {

// One kind of question and what the screen should show for it.
struct KindRow {
    const char* name;
    QString line;
    // Object names in the order visiblePanels() gives them, since the two lists are compared
    // whole.
    QStringList panels;
    // Pictures of imageQuestionView0 to imageQuestionView4 that show (empty: the view is hidden or empty).
    QStringList pictures;
    // Also decides how the test answers the question: by typing when true, by a skip or a click
    // when false.
    bool fieldEnabled;
};

// Follows the question under test, so that one step on leads to another question and not to the
// results.
const QString kFiller = line({"class1", "Second?", "yes", "no", "maybe", "never"});

}  // namespace

class PresentationTest : public TestScreenFixture {};

// Opens each kind of question, checks the whole screen, then takes one step and checks that the
// filler question replaces it.
TEST_F(PresentationTest, EachKindOpensItsPanels)
{
    const QStringList choicePanels{"questionFourPic", "answerFourVariant"};
    // The first four names count the fields of the line: "eight" is the class, the question, four
    // choices, an empty seventh field and one picture. The seventh field has to be there even when
    // empty, so that the pictures start at the eighth. The pictures column is indexed by view
    // number: "eleven" leaves view 0 empty and fills views 1 to 4.
    const std::vector<KindRow> rows{
        {"six", line({"class1", "Which is a fruit?", "apple", "chair", "car", "cloud"}), choicePanels, {}, false},
        {"seven",
         line({"class1", "Which is a fruit?", "apple", "chair", "car", "cloud", "An apple grows on a tree."}),
         choicePanels,
         {},
         false},
        {"eight",
         line({"class1", "What is this animal?", "a cat", "a dog", "a bus", "an egg", "", "q_cat"}),
         {"questionBigPic", "answerFourVariant"},
         {"q_cat", "", "", "", ""},
         false},
        {"eleven",
         line({"class1", "Which one is a pet?", "cat", "bus", "apple", "banana", "", "q_cat", "q_bus", "q_apple",
               "q_banana"}),
         choicePanels,
         {"", "q_cat", "q_bus", "q_apple", "q_banana"},
         false},
        {"input",
         line({"class1", "Write the name of the animal.", "q_dog", "dog"}),
         {"questionBigPic", "answerInputText"},
         {"q_dog", "", "", "", ""},
         true},
        {"drag",
         line({"class1", "Put the words in order.", "I||like||green||apples", "I like green apples"}),
         {"questionDragDrop", "answerOkButton"},
         {},
         false},
    };
    auto* okButton = find<CellButton>("okButton");
    auto* okButtonInput = find<CellButton>("okButtonInput");
    auto* field = find<QLineEdit>("inputAnswer");
    // The rows share one screen, so each one also checks that panels, pictures and typed text of
    // the row before are gone.
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.name);
        writeMode("Easy", {row.line, kFiller});
        start("Easy", 1);
        // The sentence board shows its panels once it is laid out.
        timers.advance(SentenceBoard::layoutDelayMs);

        EXPECT_EQ(visiblePanels(), row.panels);
        // The three question labels carry the text whichever panel is open, so they are all
        // compared with it.
        const QString question = QuestionLine(row.line).questionText();
        for (const char* name : {"questionLabel", "questionLabelBP", "questionLabelDD"})
            EXPECT_EQ(label(name)->text(), question) << name;
        EXPECT_EQ(label("numberQuestionLabel")->text(), "Question 1/2");
        EXPECT_EQ(label("classLabel")->text(), "Class 1");
        EXPECT_TRUE(visible("classLabel"));
        for (int i = 0; i <= 4; ++i) {
            const QString name = QStringLiteral("imageQuestionView%1").arg(i);
            // value() gives an empty string past the end of the list, so a row with no pictures
            // expects none in the five views.
            const QString picture = row.pictures.value(i);
            // View 0 goes with questionBigPic and views 1 to 4 with questionFourPic; a picture
            // counts as shown only when its panel shows too.
            const bool panelShown = visible(i == 0 ? "questionBigPic" : "questionFourPic");
            EXPECT_EQ(panelShown && visible(name), !picture.isEmpty()) << qPrintable(name);
            if (!picture.isEmpty()) {
                EXPECT_TRUE(shows(find<ImageQuestionView>(name)->imageQuestion->image(), picture)) << qPrintable(name);
            }
        }

        // Four-field lines, such as the input and drag rows, start with both OK buttons disabled
        // because nothing is typed or placed yet. On the choice rows the buttons are enabled
        // although their panels are closed.
        const bool fourField = QuestionLine(row.line).isFourField();
        EXPECT_EQ(okButton->isEnabled(), !fourField);
        EXPECT_EQ(okButtonInput->isEnabled(), !fourField);
        EXPECT_EQ(okButtonInput->title(), "OK");
        EXPECT_TRUE(shows(okButton->image(), "new_btn"));
        EXPECT_EQ(field->isEnabled(), row.fieldEnabled);
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_TRUE(screen.enabledAnswer());
        if (!fourField) {
            const QStringList choices = QuestionLine(row.line).choices();
            for (int i = 0; i < 4; ++i) {
                // arrayAnswers() counts from 0 while tilePicture() counts from 1, so choices[0]
                // belongs to tile 1.
                EXPECT_EQ(screen.arrayAnswers()[i]->answerLabel->text(), choices[i]);
                EXPECT_TRUE(shows(tilePicture(i + 1), "answerDefolt"));
            }
        }
        EXPECT_EQ(find<PageControl>("pageControl")->value(), 0);
        EXPECT_EQ(dots(), expectedDots());
        timers.advance(PageControl::kWatchIntervalMs);  // the dot row catches up with the question
        shot(row.name);

        // One step on: the input question is answered, the drag question skipped, the others answered.
        if (row.fieldEnabled) {
            QTest::keyClicks(field, "dog");
            QTest::keyClick(field, Qt::Key_Return);
        } else if (QuestionLine(row.line).kind() == QuestionKind::drag) {
            screen.skipQuestion();
        } else {
            QTest::mouseClick(screen.answerButton(1), Qt::LeftButton);
        }
        // The dots must agree with the run at once, before time moves; the next question comes
        // only with the advance below.
        EXPECT_EQ(dots(), expectedDots());
        timers.advance(1000);
        EXPECT_EQ(label("numberQuestionLabel")->text(), "Question 2/2");
        EXPECT_EQ(visiblePanels(), choicePanels);
        EXPECT_EQ(dots(), expectedDots());
        // The page control counts from 0, so question 2 has the value 1.
        EXPECT_EQ(find<PageControl>("pageControl")->value(), 1);
    }
}

TEST_F(PresentationTest, TheDragPanelsWaitForTheBoard)
{
    writeMode("Easy", {line({"class1", "Put the words in order.", "I||am||here", "I am here"})});
    // Starts the screen directly, so that the moment before the queued work runs can be checked
    // too.
    screen.startTest("Easy", 1);
    EXPECT_TRUE(visiblePanels().isEmpty());
    timers.runDue();
    // Stops one millisecond short of the layout delay: a shorter delay fails at the next check, a
    // longer one at the last.
    timers.advance(SentenceBoard::layoutDelayMs - 1);
    EXPECT_TRUE(visiblePanels().isEmpty());
    timers.advance(1);
    EXPECT_EQ(visiblePanels(), (QStringList{"questionDragDrop", "answerOkButton"}));
}

TEST_F(PresentationTest, TheFocusIsInTheFieldOnAnInputQuestion)
{
    screen.activateWindow();
    // Qt names a focus widget only while one of its windows is active, so without this wait the
    // focus checks could fail by chance.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    writeMode("Easy", {line({"class1", "Write the name of the animal.", "q_dog", "dog"})});
    start("Easy", 1);
    auto* field = find<QLineEdit>("inputAnswer");
    EXPECT_EQ(QApplication::focusWidget(), field);
    // An empty Return disables the field for a second; it comes back with the focus.
    QTest::keyClick(field, Qt::Key_Return);
    timers.advance(1000);
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), field);
}

// Builds one choice just over 262 wide and one just under it by measuring, because fixed words
// would fall on different sides of the limit with different fonts.
TEST_F(PresentationTest, ALongChoiceIsWrittenSmaller)
{
    // Choices measured in the same style as the tiles: one just over the width, one just under it.
    auto width = [](const QString& text) {
        return AttributedString::attributedString(text, 18, Qt::AlignHCenter, Qt::white,
                                                  LevelsTestViewController::chalkBoard)
            .size()
            .width();
    };
    QString shorter;
    QString longer = QStringLiteral("w");
    // Grows the text one character at a time and keeps the one before it, so the pair differs by a
    // single character. A space takes every sixth place, as in "wwwww wwwww w", which gives the
    // text places to wrap.
    while (width(longer) <= 262.0) {
        shorter = longer;
        longer += (longer.size() % 6 == 5) ? u' ' : u'w';
    }
    ASSERT_GT(width(longer), 262.0);
    ASSERT_LE(width(shorter), 262.0);
    // Keeps the shorter text close to the limit; if it were only 100 wide, its size would say
    // nothing about where the limit lies.
    ASSERT_GT(width(shorter), 240.0);

    writeMode("Easy", {line({"class1", "Pick one.", longer, shorter, "a", "b"})});
    start("Easy", 1);
    // Only the first choice is over the limit, so it alone drops from 18 to 13 pixels: the size is
    // chosen for each choice and not for the whole question.
    const QList<int> expected{13, 18, 18, 18};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QLabel* choice = screen.arrayAnswers()[i]->answerLabel;
        EXPECT_EQ(choice->font().pixelSize(), expected[i]);
    }
    EXPECT_EQ(screen.arrayAnswers()[0]->answerLabel->text(), longer);
    shot("long-choice");
}

TEST_F(PresentationTest, ContentIsNeverRichText)
{
    // The strings hold tags and an entity that a QLabel left at its default AutoText format could
    // take for markup.
    writeMode("Easy", {line({"class1", "<b>x</b>", "<b>x</b>", "<i>y</i>", "a &amp; b", "c"})});
    start("Easy", 1);
    for (QLabel* shown : {label("questionLabel"), label("questionLabelBP"), label("questionLabelDD"),
                          screen.arrayAnswers()[0]->answerLabel}) {
        EXPECT_EQ(shown->text(), "<b>x</b>") << qPrintable(shown->objectName());
        // text() returns the raw string in either format, so the format and the width check below
        // are what prove that the tags are drawn as letters.
        EXPECT_EQ(shown->textFormat(), Qt::PlainText) << qPrintable(shown->objectName());
    }
    EXPECT_EQ(screen.arrayAnswers()[2]->answerLabel->text(), "a &amp; b");
    // The literal text is wider than the bold letter alone would be.
    EXPECT_GT(label("questionLabel")->sizeHint().width(),
              QFontMetrics(label("questionLabel")->font()).horizontalAdvance("xx"));
    shot("literal-text");
}

TEST_F(PresentationTest, ThePlacementTestHidesTheClassTitle)
{
    // Fifty lines go in and a run has 15 questions, so the label, the tick marks and the dots must
    // follow the run and not the file.
    QStringList lines;
    for (int p = 1; p <= 50; ++p)
        lines.append(line({"block", QStringLiteral("P%1").arg(p), "r", "a", "b", "c"}));
    writeMode("FirstTest", lines);
    QXData::shared().setStateApp(StateApp::firstTest);
    start("FirstTest", 0);
    EXPECT_FALSE(visible("classLabel"));
    EXPECT_EQ(label("classLabel")->text(), "Class 0");
    EXPECT_EQ(label("numberQuestionLabel")->text(), "Question 1/15");
    EXPECT_EQ(find<PageControl>("pageControl")->numberOfTickMarks(), 15);
    // Values count from 0, so 15 tick marks end at 14.
    EXPECT_EQ(find<PageControl>("pageControl")->maxValue(), 14);
    EXPECT_EQ(dots(), QList<Answer>(15, Answer::notanswered));
}

// The tests find widgets by these names, so a renamed or unnamed widget shows up here by its name.
TEST_F(PresentationTest, TheOutletsCarryTheirNames)
{
    for (const char* name : {"questionLabelBP",
                             "questionLabelDD",
                             "questionLabel",
                             "numberQuestionLabel",
                             "classLabel",
                             "questionBigPic",
                             "questionDragDrop",
                             "questionFourPic",
                             "answerOkButton",
                             "answerInputText",
                             "answerFourVariant",
                             "inputBG",
                             "inputAnswer",
                             "answer1",
                             "answer2",
                             "answer3",
                             "answer4",
                             "imageQuestionView0",
                             "imageQuestionView1",
                             "imageQuestionView2",
                             "imageQuestionView3",
                             "imageQuestionView4",
                             "okButton",
                             "okButtonInput",
                             "percentLabel",
                             "gradeLabel",
                             "completedLabel",
                             "rightTextView",
                             "wrongTextView",
                             "finalProgresView",
                             "finalResultLevelsLabel",
                             "horizontalLine",
                             "verticalLine",
                             "nextBtn",
                             "tabView",
                             "pageControl",
                             "lootBox"})
        EXPECT_NE(screen.findChild<QObject*>(QLatin1String(name)), nullptr) << name;
    // The four buttons share one object name, so the tag from 1 to 4 is what tells them apart.
    for (int tag = 1; tag <= 4; ++tag) {
        auto* button = qobject_cast<RLButton*>(screen.answerButton(tag));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->tag(), tag);
        EXPECT_EQ(button->objectName(), "answerButton");
    }
    // The accessor and the lookup by name must lead to the same button, or tests using one would
    // not exercise the other.
    EXPECT_EQ(screen.nextBtn(), screen.findChild<QAbstractButton*>("nextBtn"));
}
