/*
 * Plays sentence questions on a whole test screen, by pointer and by key, and checks what comes
 * out at the far end: the engine's verdict, the sound, the visible panels and the state of the OK
 * button. A test writes question lines into a mode, starts it and advances the timers by the
 * layout delay, since the board does not show before that. Drops and keys take effect on a later
 * timer turn, so the timers are run before the result is read. Several tests skip a question while
 * a drag, a key or a layout is still pending and check that the next question stays untouched.
 */
#include "BoardDrags.h"
#include "TestScreenFixture.h"

#include "testscreen/SentenceBoard.h"

#include "controls/CellButton.h"

#include "engine/QuestionLine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The words are dealt in the order they stand here and the last field is the right sentence, so
// placing the tiles from left to right gives the right answer.
const QString kSentence = line({"class1", "Put the words in order.", "She||goes||home", "She goes home"});
const QString kOtherSentence = line({"class1", "Put the words in order.", "We||go", "We go"});
const QString kChoice = line({"class1", "Which is a fruit?", "apple", "chair", "car", "cloud"});

class SentenceBoardScreenTest : public TestScreenFixture {
protected:
    const SentenceBoard& board() const { return *screen.board(); }
    DragNDropView* word(const QString& text) const { return wordTile(board(), text); }
    CellButton* okButton() const { return find<CellButton>("okButton"); }

    // Starts class 1 of "Easy" over `lines` and lets the first board show.
    void startWith(const QStringList& lines)
    {
        writeMode("Easy", lines);
        start("Easy", 1);
        timers.advance(SentenceBoard::layoutDelayMs);
    }

    // Drags the words into the empty slots, each onto the leftmost one still empty.
    void place(const QStringList& words)
    {
        // The empty slots are looked up again for each word, because the drop before it has filled
        // one. A second call therefore goes on where the first stopped. There must be at least as
        // many empty slots as words, since `first()` needs a non-empty list.
        for (const QString& text : words) {
            DragNDropView* tile = word(text);
            ASSERT_TRUE(tile) << qPrintable(text);
            dragOnto(&screen, timers, board(), tile, emptySlots(board()).first());
        }
    }

    // Tabs on until `widget` holds the focus, as a learner would; false when it never does.
    bool tabTo(QWidget* widget)
    {
        // The focus is read anew before each Tab, as the Tab before has moved it. Twenty steps
        // bound the walk, which would otherwise go round for ever when `widget` is not in the tab
        // order.
        for (int i = 0; i < 20 && QApplication::focusWidget() != widget; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget() == widget;
    }

    // Needed before any check of the focus: `QApplication::focusWidget()` is null while no window
    // of the application is active.
    void activate()
    {
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    // Texts in list order. A used tray place and an empty slot both give "_", so this does not
    // tell the two rows apart.
    QStringList tileTexts() const
    {
        QStringList texts;
        for (const DragNDropView* tile : board().tiles())
            texts << (tile->isFill() ? tile->string() : QStringLiteral("_"));
        return texts;
    }
};

}  // namespace

TEST_F(SentenceBoardScreenTest, ASentenceBuiltByDragsIsJudgedByTheEngine)
{
    struct Row {
        QStringList order;
        bool right;
    };
    // The second row swaps the first two words, so the sentence is complete but wrong, and the
    // engine must record "goes She home" as the answer given.
    for (const Row& row : {Row{{"She", "goes", "home"}, true}, Row{{"goes", "She", "home"}, false}}) {
        SCOPED_TRACE(row.order.join(u' ').toStdString());
        startWith({kSentence, kChoice});
        ASSERT_EQ(screen.engine().currentQuestion().kind(), QuestionKind::drag);
        EXPECT_EQ(visiblePanels(), (QStringList{"questionDragDrop", "answerOkButton"}));
        // The engine deals the words; identity random keeps their order.
        EXPECT_EQ(tileTexts(), (QStringList{"She", "goes", "home", "_", "_", "_"}));

        // Two of the three words leave a slot empty, which keeps OK disabled; the third fills the
        // row and enables it.
        place(row.order.mid(0, 2));
        EXPECT_FALSE(okButton()->isEnabled());
        place(row.order.mid(2));
        EXPECT_TRUE(okButton()->isEnabled());
        EXPECT_EQ(screen.dropResult(), row.order.join(u' '));
        shot(QStringLiteral("board-built"));

        QTest::mouseClick(okButton(), Qt::LeftButton);
        const TestRun& run = screen.engine().run();
        EXPECT_EQ(run.states().value(0), QuestionState::answered);
        if (row.right) {
            EXPECT_EQ(run.rightAnswersArray(), QList<qint64>{0});
            // With no sound played the index is -1 and `value` returns an empty string, so the
            // check fails instead of reading out of range.
            EXPECT_EQ(sounds().value(sounds().size() - 1), "right.wav");
        } else {
            EXPECT_EQ(run.wrongAnswersArray(), QList<qint64>{0});
            EXPECT_EQ(run.givedWrongAnswersArray(), QStringList{"goes She home"});
            EXPECT_EQ(sounds().value(sounds().size() - 1), "wrong.wav");
        }
        EXPECT_FALSE(screen.enabledAnswer());
    }
}

TEST_F(SentenceBoardScreenTest, ASkipWhileATileIsHeldLeavesTheNextQuestionAlone)
{
    // The next question is tried both with a board of its own and without one.
    for (const QString& next : {kOtherSentence, kChoice}) {
        SCOPED_TRACE(next.toStdString());
        startWith({kSentence, next});
        Pointer pointer(&screen);
        DragNDropView* she = word("She");
        // Both points are taken before the skip, because the tiles they are measured from may be
        // replaced by it.
        const QPoint from = centreOf(&screen, she);
        const QPoint slot = centreOf(&screen, emptySlots(board()).first());
        pointer.press(from);
        pointer.moveTo(slot);

        screen.skipQuestion();
        timers.advance(SentenceBoard::layoutDelayMs);
        ASSERT_EQ(screen.engine().run().numberQuestion(), 1);
        // Recorded after the skip and before the release, so any difference further down comes
        // from the late drop alone.
        const QStringList shown = tileTexts();
        const QStringList panels = visiblePanels();

        // Old tiles go once the event loop gets to them; the drag's pointer may outlive them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pointer.moveTo(slot + QPoint(2, 2));
        pointer.release(slot + QPoint(2, 2));
        // A release does its work on the next timer turn; without this the checks would run before
        // a wrong drop could show.
        timers.runDue();

        EXPECT_EQ(tileTexts(), shown);
        EXPECT_EQ(visiblePanels(), panels);
        EXPECT_EQ(screen.dropResult(), QString());
        EXPECT_FALSE(okButton()->isEnabled());
        EXPECT_EQ(screen.engine().run().states().value(1), QuestionState::notanswered);
    }
}

TEST_F(SentenceBoardScreenTest, AStaleLayoutNeverShowsTheBoardOverALaterQuestion)
{
    writeMode("Easy", {kSentence, kChoice});
    start("Easy", 1);
    // Half the delay, so the skip comes while the first layout is still pending. `startWith` would
    // have let that layout run. The two full delays after the skip leave time for the old layout
    // as well as for the next question's.
    timers.advance(SentenceBoard::layoutDelayMs / 2);
    screen.skipQuestion();
    timers.advance(SentenceBoard::layoutDelayMs * 2);
    EXPECT_EQ(screen.engine().currentQuestion().kind(), QuestionKind::fouranswer);
    EXPECT_FALSE(visible("questionDragDrop"));
    EXPECT_FALSE(visible("answerOkButton"));
    EXPECT_EQ(visiblePanels(), (QStringList{"questionFourPic", "answerFourVariant"}));
}

TEST_F(SentenceBoardScreenTest, EveryShippedSentenceFitsOnTheBoard)
{
    const QWidget* lootBox = find("lootBox");
    int lines = 0;
    int widest = 0;
    const QDir resources(QStringLiteral(WORDMERE_SOURCE_DIR "/resources"));
    const QStringList modes = resources.entryList({QStringLiteral("*.txt")}, QDir::Files);
    // Keeps the test from passing on a wrong or empty directory, where the loop would check
    // nothing.
    ASSERT_GE(modes.size(), 4);
    for (const QString& mode : modes) {
        QFile file(resources.filePath(mode));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(mode);
        for (const QString& text : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const QuestionLine sentence(text);
            if (sentence.kind() != QuestionKind::drag)
                continue;
            ++lines;
            // The board is built and laid out directly, without the engine or the timers, as only
            // the geometry is read.
            screen.board()->build(sentence.sentenceWords());
            screen.board()->setOrigins(false);
            // Start values that the first tile replaces. Both rows feed the same pair, and as both
            // are centred the span is that of the wider row.
            int left = lootBox->width();
            int right = 0;
            for (const DragNDropView* tile : board().tiles()) {
                EXPECT_TRUE(lootBox->rect().contains(tile->geometry())) << qPrintable(text);
                left = std::min(left, tile->x());
                // `QRect::right()` is the last pixel inside, one less than the edge: a tile at 100
                // that is 65 wide gives 164, so its edge is 165.
                right = std::max(right, tile->geometry().right() + 1);
            }
            widest = std::max(widest, right - left);
        }
    }
    EXPECT_GT(lines, 0);
    std::printf("%d sentences; the widest row is %d px on a board %d px wide\n", lines, widest, lootBox->width());
}

TEST_F(SentenceBoardScreenTest, ASentenceBuiltWithKeysOnlyIsJudgedRight)
{
    // Comes before the start, so that the window can already hold the focus when the board hands
    // it to the first word.
    activate();
    startWith({kSentence, kChoice});
    // The first word waits with the focus, as the field does on a typed question.
    ASSERT_EQ(QApplication::focusWidget(), word("She"));
    for (const QString& text : QStringList{"She", "goes", "home"}) {
        ASSERT_TRUE(tabTo(word(text))) << qPrintable(text);
        // Space for the outer words and Return for the middle one, so both keys are tried in one
        // sentence.
        QTest::keyClick(QApplication::focusWidget(), text == "goes" ? Qt::Key_Return : Qt::Key_Space);
        timers.runDue();
        // The focus stays on the word that moved, so the next search by Tab sets out from the
        // answer row.
        EXPECT_EQ(QApplication::focusWidget(), word(text));
    }
    EXPECT_EQ(screen.dropResult(), "She goes home");
    ASSERT_TRUE(okButton()->isEnabled());
    ASSERT_TRUE(tabTo(okButton()));
    shot(QStringLiteral("board-keys-ok"));
    QTest::keyClick(okButton(), Qt::Key_Space);

    const TestRun& run = screen.engine().run();
    EXPECT_EQ(run.states().value(0), QuestionState::answered);
    EXPECT_EQ(run.rightAnswersArray(), QList<qint64>{0});
    EXPECT_EQ(sounds().value(sounds().size() - 1), "right.wav");
    EXPECT_FALSE(screen.enabledAnswer());
}

TEST_F(SentenceBoardScreenTest, AKeyOnAStaleBoardDoesNothing)
{
    struct Row {
        const char* name;
        QString next;
        bool nextShown;     // the next question's board laid out before the key
        bool deletedFirst;  // the old tiles gone before the key's turn
    };
    for (const Row& row :
         {Row{"before the next question shows", kOtherSentence, false, false},
          Row{"on a later sentence", kOtherSentence, true, false}, Row{"on a later choice", kChoice, true, false},
          Row{"the tile gone before its turn", kOtherSentence, true, true}}) {
        SCOPED_TRACE(row.name);
        activate();
        startWith({kSentence, row.next});
        // Guarded, because in the last case the tile is deleted during the test and the pointer
        // must then read as null.
        const QPointer<DragNDropView> she = word("She");
        ASSERT_TRUE(she);

        screen.skipQuestion();
        if (row.nextShown) {
            timers.advance(SentenceBoard::layoutDelayMs);
            ASSERT_EQ(screen.engine().run().numberQuestion(), 1);
        }
        const QStringList shown = tileTexts();
        QTest::keyClick(she, Qt::Key_Space);
        // The key has been sent but its work has not run yet, so this destroys the tile between
        // the two.
        if (row.deletedFirst) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(she.isNull());
        }
        // Runs the work left by the key and, where the next board was not shown yet, its layout
        // too.
        timers.advance(SentenceBoard::layoutDelayMs);

        ASSERT_EQ(screen.engine().run().numberQuestion(), 1);
        // Without the next board on show, `shown` was taken before that layout and says nothing
        // about the tiles now.
        if (row.nextShown) {
            EXPECT_EQ(tileTexts(), shown);
        }
        if (she) {
            EXPECT_FALSE(she->isDrop());
        }
        EXPECT_EQ(screen.dropResult(), QString());
        EXPECT_FALSE(okButton()->isEnabled());
        EXPECT_EQ(screen.engine().run().states().value(1), QuestionState::notanswered);
        if (row.next == kChoice) {
            EXPECT_EQ(visiblePanels(), (QStringList{"questionFourPic", "answerFourVariant"}));
        } else {
            // Two words give two tray tiles and two slots, all untouched, with the focus on the
            // new first word.
            EXPECT_EQ(visiblePanels(), (QStringList{"questionDragDrop", "answerOkButton"}));
            EXPECT_EQ(tileTexts(), (QStringList{"We", "go", "_", "_"}));
            EXPECT_EQ(QApplication::focusWidget(), word("We"));
        }
    }
}
