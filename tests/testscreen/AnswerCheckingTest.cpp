/*
 * Drives the test screen through real clicks and key presses, and through direct calls to
 * checkAnswer(), to pin down when an answer counts and what it changes. Tests write a question
 * file with writeMode(), open it with start(), act, and then compare pictures, sounds, dots and
 * the engine's counters. Time moves only when a test advances `timers`, so delays are checked to
 * the millisecond without waiting.
 */
#include "TestScreenFixture.h"

#include "testscreen/AnswerView.h"
#include "testscreen/Image.h"

#include "controls/CellButton.h"
#include "controls/RLButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace wm;

namespace {

// The right answer comes first among the choices, and tile numbers start at 1 in this order: tile
// 1 is "apple" and right, tile 3 is "car" and wrong.
const QString kChoice = line({"class1", "Which is a fruit?", "apple", "chair", "car", "cloud"});
const QString kTyped = line({"class1", "Write the name of the animal.", "q_cat", "cat"});

}  // namespace

class AnswerCheckingTest : public TestScreenFixture {
protected:
    QLineEdit* field() const { return find<QLineEdit>("inputAnswer"); }
    // The two OK buttons differ after an answer: this one shows the right or wrong picture and
    // loses its title, while okButtonInput keeps "OK".
    CellButton* okButton() const { return find<CellButton>("okButton"); }
    CellButton* okButtonInput() const { return find<CellButton>("okButtonInput"); }
};

TEST_F(AnswerCheckingTest, ARightTileIsGreenPlaysRightAndMarksItsDot)
{
    writeMode("Easy", {kChoice, kChoice});
    start("Easy", 1);
    QTest::mouseClick(screen.answerButton(1), Qt::LeftButton);
    EXPECT_TRUE(shows(tilePicture(1), "answerRight"));
    EXPECT_EQ(sounds(), (QStringList{"right.wav"}));
    // The second question is there to show that only the dot of the answered one changes.
    EXPECT_EQ(dots(), (QList<Answer>{Answer::answered, Answer::notanswered}));
    EXPECT_EQ(dots(), expectedDots());
    EXPECT_FALSE(screen.enabledAnswer());
    EXPECT_EQ(screen.engine().run().rightCounter(), 1);
    shot("right-tile");
}

TEST_F(AnswerCheckingTest, AWrongTileIsRedWhileTheRightTileStaysNeutral)
{
    writeMode("Easy", {kChoice});
    start("Easy", 1);
    QTest::mouseClick(screen.answerButton(3), Qt::LeftButton);
    EXPECT_TRUE(shows(tilePicture(3), "answerWrong"));
    // A wrong choice must not give the right one away, so tile 1 keeps its default picture.
    EXPECT_TRUE(shows(tilePicture(1), "answerDefolt"));
    EXPECT_EQ(sounds(), (QStringList{"wrong.wav"}));
    EXPECT_EQ(screen.engine().run().givedWrongAnswersArray(), (QStringList{"car"}));
    EXPECT_EQ(dots(), expectedDots());
    // The closed tiles ignore a second click.
    QTest::mouseClick(screen.answerButton(1), Qt::LeftButton);
    // Still one sound: the click on the right tile came after the question was closed.
    EXPECT_EQ(sounds().size(), 1);
    shot("wrong-tile");
}

TEST_F(AnswerCheckingTest, ATypedAnswerIgnoresCaseButNotSpelling)
{
    struct Row {
        const char* typed;
        bool right;
    };
    for (const Row& row : {Row{"CaT", true}, Row{"cta", false}}) {
        SCOPED_TRACE(row.typed);
        writeMode("Easy", {kTyped});
        start("Easy", 1);
        // Both rows use the same screen and audio record, so sounds from before this answer are
        // cleared to leave only its own.
        audio->opened.clear();
        QTest::keyClicks(field(), row.typed);
        EXPECT_TRUE(okButtonInput()->isEnabled());
        QTest::keyClick(field(), Qt::Key_Return);
        EXPECT_TRUE(shows(find<Image>("inputBG")->image(), row.right ? "answerRight" : "answerWrong"));
        EXPECT_TRUE(shows(okButton()->image(), row.right ? "new_right" : "new_wrong"));
        EXPECT_TRUE(okButton()->title().isEmpty());
        EXPECT_EQ(okButtonInput()->title(), "OK");
        EXPECT_EQ(sounds(), (QStringList{row.right ? "right.wav" : "wrong.wav"}));
        EXPECT_EQ(dots(), (QList<Answer>{Answer::answered}));
        EXPECT_FALSE(screen.enabledAnswer());
        EXPECT_FALSE(field()->isEnabled());
        shot(row.right ? "typed-right" : "typed-wrong");
        // Lets the delayed work of this answer finish before the next row starts a new test on the
        // same screen.
        timers.advance(1000);
    }
}

TEST_F(AnswerCheckingTest, ReturnOnAnEmptyFieldRecordsNothing)
{
    writeMode("Easy", {kTyped});
    start("Easy", 1);
    QTest::keyClick(field(), Qt::Key_Return);
    // The field is locked although nothing was recorded. It opens again after exactly 1000 ms,
    // which the steps of 999 and 1 below establish.
    EXPECT_FALSE(field()->isEnabled());
    EXPECT_TRUE(sounds().isEmpty());
    EXPECT_TRUE(screen.enabledAnswer());
    EXPECT_EQ(dots(), (QList<Answer>{Answer::notanswered}));
    EXPECT_TRUE(shows(find<Image>("inputBG")->image(), "answerDefolt"));
    timers.advance(999);
    EXPECT_FALSE(field()->isEnabled());
    timers.advance(1);
    EXPECT_TRUE(field()->isEnabled());
    EXPECT_EQ(screen.engine().run().wrongAnswersArray().size(), 0);
    EXPECT_EQ(label("numberQuestionLabel")->text(), "Question 1/1");
}

TEST_F(AnswerCheckingTest, ADoubleOkCountsOnce)
{
    writeMode("Easy", {kTyped, kChoice});
    start("Easy", 1);
    QTest::keyClicks(field(), "cat");
    QTest::mouseClick(okButtonInput(), Qt::LeftButton);
    // The button stays enabled after the first OK, so the second click really reaches the screen
    // and the guard against counting twice cannot be the button's state.
    ASSERT_TRUE(okButtonInput()->isEnabled());
    QTest::mouseClick(okButtonInput(), Qt::LeftButton);
    screen.checkAnswer(okButton());
    EXPECT_EQ(sounds(), (QStringList{"right.wav"}));
    EXPECT_EQ(screen.engine().run().rightCounter(), 1);
    // Holds the index of the question answered correctly, 0, once despite three attempts.
    EXPECT_EQ(screen.engine().run().rightAnswersArray(), (QList<qint64>{0}));
    EXPECT_EQ(dots(), expectedDots());
}

TEST_F(AnswerCheckingTest, AChoiceShortcutOnAnInputQuestionDoesNothing)
{
    writeMode("Easy", {kChoice, kTyped});
    start("Easy", 1);
    screen.skipQuestion();
    timers.runDue();
    ASSERT_TRUE(find<QWidget>("answerInputText")->isVisible());
    // Calls the slot directly with a choice tile while an input question is shown, as a shortcut
    // would, without needing a click on the tile.
    screen.checkAnswer(screen.answerButton(1));
    EXPECT_TRUE(screen.enabledAnswer());
    EXPECT_TRUE(sounds().isEmpty());
    EXPECT_TRUE(shows(tilePicture(1), "answerDefolt"));
    EXPECT_EQ(dots(), (QList<Answer>{Answer::notanswered, Answer::notanswered}));
    // Skipping from the second of two questions wraps round to the first, which is still open
    // because it was skipped and not answered.
    screen.skipQuestion();
    timers.runDue();
    EXPECT_EQ(label("numberQuestionLabel")->text(), "Question 1/2");
}

TEST_F(AnswerCheckingTest, PressSkipReleaseAnswersNothing)
{
    writeMode("Easy", {kChoice, kChoice});
    start("Easy", 1);
    // The same button object serves both questions, so a press begun on the first can be released
    // on the second. Such a release must not answer a question the user had not seen when
    // pressing.
    QAbstractButton* tile = screen.answerButton(1);
    QTest::mousePress(tile, Qt::LeftButton);
    screen.skipQuestion();
    timers.runDue();
    ASSERT_EQ(label("numberQuestionLabel")->text(), "Question 2/2");
    QTest::mouseRelease(tile, Qt::LeftButton);
    EXPECT_TRUE(screen.enabledAnswer());
    EXPECT_TRUE(sounds().isEmpty());
    EXPECT_EQ(dots(), (QList<Answer>{Answer::notanswered, Answer::notanswered}));
    // A press and release on the question shown counts.
    QTest::mouseClick(tile, Qt::LeftButton);
    // The first dot stays open because that question was skipped; the click counts for the second.
    EXPECT_EQ(dots(), (QList<Answer>{Answer::notanswered, Answer::answered}));
}

TEST_F(AnswerCheckingTest, TheOkButtonFollowsTheFieldsText)
{
    writeMode("Easy", {kTyped});
    start("Easy", 1);
    EXPECT_FALSE(okButtonInput()->isEnabled());
    // A single space is enough to enable the button: the check is for an empty field, and blanks
    // are not trimmed.
    QTest::keyClick(field(), Qt::Key_Space);
    EXPECT_TRUE(okButtonInput()->isEnabled());
    QTest::keyClick(field(), Qt::Key_Backspace);
    EXPECT_FALSE(okButtonInput()->isEnabled());
}

TEST_F(AnswerCheckingTest, ASentenceIsAnsweredFromTheFieldOrTheBoard)
{
    // The words for the board are separated by "||", and the last entry is the sentence expected
    // as the answer.
    writeMode("Easy", {line({"class1", "Put the words in order.", "I||am||here", "I am here"})});
    start("Easy", 1);
    // Nothing on the board and nothing typed: not an answer.
    screen.checkAnswer(okButton());
    EXPECT_TRUE(screen.enabledAnswer());
    EXPECT_TRUE(sounds().isEmpty());
    // A disabled button ignores mouse clicks, so it is enabled by hand for the click to arrive.
    // The typed sentence differs from the expected one in case only and still counts as right.
    okButton()->setEnabled(true);
    field()->setText("i am HERE");
    QTest::mouseClick(okButton(), Qt::LeftButton);
    EXPECT_EQ(sounds(), (QStringList{"right.wav"}));
    EXPECT_TRUE(shows(okButton()->image(), "new_right"));
    EXPECT_TRUE(okButton()->title().isEmpty());
}
