// The test screen from the keyboard: which control holds the focus when each kind of question and the
// results show, the order Tab walks the screen's controls in, and that every one of them draws its focus.

#include "TestScreenFixture.h"

#include "testscreen/DragNDropView.h"
#include "testscreen/SentenceBoard.h"

#include "controls/FocusRing.h"
#include "kit/FocusChain.h"
#include "state/QXData.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace wm;

const QString kChoice = line({"class1", "Which is a fruit?", "apple", "chair", "car", "cloud"});
const QString kTyped = line({"class1", "Write the name of the animal.", "q_cat", "cat"});
const QString kSentence = line({"class1", "Put the words in order.", "She||goes||home", "She goes home"});

// A control by the name a learner would give it: an answer tile's button by its tile, a word by its text.
QString nameOf(const QWidget* widget)
{
    if (const auto* word = qobject_cast<const DragNDropView*>(widget))
        return QStringLiteral("word ") + word->string();
    if (widget->objectName() == QLatin1String("answerButton"))
        return widget->parentWidget()->objectName();
    return widget->objectName();
}

class KeyboardFocusTest : public TestScreenFixture {
protected:
    void SetUp() override
    {
        QXData::shared().setStateApp(StateApp::test);
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    // Starts class 1 of a mode of `lines` and lets the question lay itself out.
    void startWith(const QStringList& lines)
    {
        writeMode("Easy", lines);
        start("Easy", 1);
        timers.advance(SentenceBoard::layoutDelayMs);
    }

    [[nodiscard]] QStringList chain() const
    {
        QStringList names;
        for (const QWidget* widget : tabChain(&screen, {const_cast<LevelsTestViewController*>(&screen)}))
            names << nameOf(widget);
        return names;
    }

    [[nodiscard]] QString focused() const
    {
        const QWidget* widget = QApplication::focusWidget();
        return widget ? nameOf(widget) : QStringLiteral("nothing");
    }

    // Tab from the first control once round: the controls in the order Tab reached them.
    [[nodiscard]] QStringList walk()
    {
        const QList<QWidget*> controls = tabChain(&screen, {&screen});
        if (controls.isEmpty())
            return {};
        controls.first()->setFocus(Qt::TabFocusReason);
        QStringList names{focused()};
        for (qsizetype i = 1; i < controls.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names << focused();
        }
        return names;
    }

    // Each control of the chain draws itself differently with and without the focus.
    void expectEveryControlShowsItsFocus()
    {
        for (QWidget* control : tabChain(&screen, {&screen})) {
            SCOPED_TRACE(nameOf(control).toStdString());
            screen.setFocus(Qt::OtherFocusReason);
            ASSERT_FALSE(control->hasFocus());
            const QImage without = control->grab().toImage();
            control->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(control->hasFocus());
            const QImage with = control->grab().toImage();
            EXPECT_NE(with, without);
            // The ring is drawn in the one focus colour.
            bool ring = false;
            for (int y = 0; y < with.height() && !ring; ++y)
                for (int x = 0; x < with.width() && !ring; ++x)
                    ring = with.pixelColor(x, y) == focusRingColor() && without.pixelColor(x, y) != focusRingColor();
            EXPECT_TRUE(ring);
        }
    }
};

TEST_F(KeyboardFocusTest, EachScreenFocusesItsMainControlAndTabWalksItsControlsInReadingOrder)
{
    struct Row {
        const char* name;
        QStringList lines;
        QString first;
        QStringList chain;
    };
    const std::vector<Row> rows{
        {"a choice", {kChoice}, "answer1", {"answer1", "answer2", "answer3", "answer4"}},
        {"a typed answer", {kTyped}, "inputAnswer", {"inputAnswer"}},
        {"a sentence", {kSentence}, "word She", {"word She", "word goes", "word home"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startWith(row.lines);
        EXPECT_EQ(focused(), row.first);
        EXPECT_EQ(chain(), row.chain);
        EXPECT_EQ(walk(), row.chain);
        expectEveryControlShowsItsFocus();
    }
}

TEST_F(KeyboardFocusTest, TheTypedFieldWithTextIsFollowedByOkAndKeepsTheKeyboardThroughThePause)
{
    startWith({kTyped, kTyped});
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("dog"));
    EXPECT_EQ(chain(), (QStringList{"inputAnswer", "okButtonInput"}));
    expectEveryControlShowsItsFocus();

    find<QLineEdit>(QStringLiteral("inputAnswer"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // In the pause the field is disabled; the keys go to the screen, not to a control that acts on them.
    EXPECT_EQ(QApplication::focusWidget(), &screen);
    timers.advance(1000);
    timers.runDue();
    EXPECT_EQ(focused(), "inputAnswer");
    EXPECT_TRUE(find<QLineEdit>(QStringLiteral("inputAnswer"))->isEnabled());
}

TEST_F(KeyboardFocusTest, ThePlacedWordsComeAfterTheTrayWordsAndOkLast)
{
    startWith({kSentence});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // "She" to the first slot
    timers.runDue();
    EXPECT_EQ(chain(), (QStringList{"word goes", "word home", "word She"}));
    for (int i = 0; i < 2; ++i) {
        QWidget* word = nullptr;
        for (DragNDropView* tile : screen.board()->tiles())
            if (tile->isFill() && !tile->isDrop() && tile->isVisible() && (!word || tile->x() < word->x()))
                word = tile;
        ASSERT_NE(word, nullptr);
        word->setFocus();
        QTest::keyClick(word, Qt::Key_Space);
        timers.runDue();
    }
    EXPECT_EQ(chain(), (QStringList{"word She", "word goes", "word home", "okButton"}));
    EXPECT_EQ(walk(), chain());
    expectEveryControlShowsItsFocus();
}

TEST_F(KeyboardFocusTest, TheResultsFocusTheNextButtonAfterTheTwoLists)
{
    startWith({kChoice});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    timers.advance(1000);
    timers.runDue();
    ASSERT_EQ(QXData::shared().stateApp(), StateApp::final);
    EXPECT_EQ(focused(), "nextBtn");
    EXPECT_EQ(chain(), (QStringList{"rightTextView", "wrongTextView", "nextBtn"}));
    EXPECT_EQ(walk(), chain());
    expectEveryControlShowsItsFocus();
}

TEST_F(KeyboardFocusTest, SpaceOnAClosedTileAnswersNothing)
{
    startWith({kChoice, kChoice});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    const QList<Answer> answered = dots();
    // The answered question stays a second: Tab to another tile and Space there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focused(), "answer2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(dots(), answered);
    EXPECT_EQ(screen.engine().run().numberQuestion(), 0);
}

}  // namespace
