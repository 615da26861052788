/*
 * Tests the board by itself, inside a plain host widget that stands in for the screen and passes
 * its mouse events on. Time is virtual: a layout runs once the timers have advanced by the layout
 * delay, and a drop or a key takes effect at the next `runDue`. Slides are animations apart from
 * those timers, so tests settle them or wait before they compare final positions. Most checks
 * compare a one-line picture of the two rows, the sentence read from the slots, the OK button and
 * the positions worked out afresh from the tile widths.
 */
#include "BoardDrags.h"

#include "testscreen/SentenceBoard.h"

#include <platform/TimerService.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace wm;

namespace {

// A screen that holds a board in its question panel, an OK button in its answer panel and one other control,
// and hands its mouse events to the board.
class BoardHost : public QWidget {
public:
    explicit BoardHost(platform::TimerService& timers, QSize boardSize = QSize(680, 120))
    {
        resize(800, 420);
        panel = new QWidget(this);
        // Forty pixels larger than the board each way, with the board 20 in, which leaves a margin
        // that belongs to the panel and not to the board. For a board 120 high the panel covers y
        // 40 to 199 of the host and the board y 60 to 179.
        panel->setGeometry(40, 40, boardSize.width() + 40, boardSize.height() + 40);
        lootBox = new QWidget(panel);
        lootBox->setGeometry(20, 20, boardSize.width(), boardSize.height());
        answerPanel = new QWidget(this);
        answerPanel->setGeometry(300, 300, 200, 60);
        okButton = new QPushButton(QStringLiteral("OK"), answerPanel);
        okButton->setGeometry(0, 0, 200, 60);
        // The button starts disabled and both panels start hidden, so a later change in them is
        // the board's doing.
        okButton->setEnabled(false);
        other = new QPushButton(QStringLiteral("other"), this);
        other->setGeometry(600, 320, 120, 60);
        panel->hide();
        answerPanel->hide();
        // Made last, because it is handed the widgets created above.
        board = new SentenceBoard({this, lootBox, panel, answerPanel, okButton}, timers, this);
    }

    QWidget* panel;
    QWidget* lootBox;
    QWidget* answerPanel;
    QPushButton* okButton;
    QPushButton* other;
    SentenceBoard* board;

protected:
    void mousePressEvent(QMouseEvent* event) override { board->handleMouseEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override { board->handleMouseEvent(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { board->handleMouseEvent(event); }
};

// Rounds halves upwards: 227.5 gives 228, 10.5 gives 11 and -0.5 gives 0.
int wholePixel(qreal value)
{
    return int(std::floor(value + 0.5));
}

class SentenceBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_ = std::make_unique<BoardHost>(timers_);
        host_->show();
    }

    // Builds the board for `words` and lets the first layout run.
    void buildBoard(const QStringList& words)
    {
        board()->build(words);
        // With false the layout also shows the two panels; with true they stay hidden. The null
        // argument leaves out the holder's check on whether the layout is still wanted.
        board()->layOutLater(false, nullptr);
        timers_.advance(SentenceBoard::layoutDelayMs);
    }

    SentenceBoard* board() const { return host_->board; }
    DragNDropView* word(const QString& text) const { return wordTile(*board(), text); }
    // The leading `::` here and in the wrappers of the same kind picks the free function, which
    // the member of the same name would otherwise hide.
    QList<DragNDropView*> emptySlots() const { return ::emptySlots(*board()); }
    void settle() const { ::settle(*board()); }
    void drag(DragNDropView* tile, QPoint to) { dragTile(host_.get(), timers_, tile, to); }
    void dragOnto(DragNDropView* tile, DragNDropView* target)
    {
        ::dragOnto(host_.get(), timers_, *board(), tile, target);
    }
    // A key on the word showing `text`; its work waits for the next turn.
    void press(const QString& text, Qt::Key key = Qt::Key_Space)
    {
        // The key goes straight to the tile, whether or not it has the focus. A failed assertion
        // here leaves this helper but does not stop the test that called it.
        DragNDropView* tile = word(text);
        ASSERT_TRUE(tile) << qPrintable(text);
        QTest::keyClick(tile, key);
    }
    // For tests that look at the focus widget, which is null while no window of the application is
    // active.
    void activate()
    {
        host_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
    }

    // The list order, one token a tile: "She" a tray word, "[She]" a placed word, "_" an empty slot, "-" a
    // used slot; the tray row first.
    QString rows() const
    {
        // The rows are split by `isDrop` and not by list index, so a word that has moved is shown
        // in the row it is in now. After "goes" goes to the first slot the result is "She - home /
        // [goes] _ _". A word with no text gives an empty token, seen as two spaces in a row.
        QStringList tray;
        QStringList answer;
        for (const DragNDropView* tile : board()->tiles()) {
            if (tile->isDrop())
                answer << (tile->isFill() ? QStringLiteral("[%1]").arg(tile->string()) : QStringLiteral("_"));
            else
                tray << (tile->isFill() ? tile->string() : QStringLiteral("-"));
        }
        return tray.join(u' ') + QStringLiteral(" / ") + answer.join(u' ');
    }

    // Every tile where the layout puts it: rows in list order, 16 pixels apart, centred on the board.
    void expectLaidOut() const
    {
        // For three empty slots on a board of 680 by 120: the width is 3 * 65 + 2 * 16 = 227, so x
        // starts at 226.5, rounded to 227, and the next tile stands at 227 + 65 + 16 = 308. The
        // tops are 60 - 50 = 10 for the tray and 60 + 16 = 76 for the slots. Only the start is
        // rounded, so the gaps stay exact.
        const QSize size = host_->lootBox->size();
        for (const bool isDrop : {false, true}) {
            QList<const DragNDropView*> row;
            int width = 0;
            for (const DragNDropView* tile : board()->tiles())
                if (tile->isDrop() == isDrop) {
                    row << tile;
                    width += tile->width();
                }
            width += SentenceBoard::gap * int(row.size() - 1);
            int x = wholePixel((size.width() - width) / 2.0);
            const int top = wholePixel(size.height() / 2.0 + (isDrop ? 16 : -50));
            for (const DragNDropView* tile : row) {
                EXPECT_EQ(tile->pos(), QPoint(x, top)) << tile->string().toStdString();
                x += tile->width() + SentenceBoard::gap;
            }
        }
    }

    // Declared before the host, and so destroyed after it: the board refers to this service for as
    // long as it lives.
    platform::VirtualTimerService timers_;
    std::unique_ptr<BoardHost> host_;
};

const QStringList kWords = {QStringLiteral("She"), QStringLiteral("goes"), QStringLiteral("home")};

}  // namespace

TEST_F(SentenceBoardTest, BuildsHiddenWordsThenSlotsAndShowsThemAfterTheLayout)
{
    // The empty middle word still counts as a filled tile, so three words make six tiles: three
    // tray places, then as many slots.
    board()->build({QStringLiteral("She"), QString(), QStringLiteral("home")});
    board()->layOutLater(false, nullptr);
    ASSERT_EQ(board()->tiles().size(), 6);
    EXPECT_EQ(rows(), QStringLiteral("She  home / _ _ _"));
    for (const DragNDropView* tile : board()->tiles()) {
        EXPECT_TRUE(tile->isHidden());
        EXPECT_EQ(tile->parentWidget(), host_->lootBox);
        EXPECT_EQ(tile->cornerRadius(), tile->isFill() ? 5 : 0);
    }
    EXPECT_EQ(board()->tiles()[1]->width(), 65);  // an empty word is as wide as a slot

    // One millisecond short of the delay nothing may show; the last one brings up the panels and
    // the tiles together.
    timers_.advance(SentenceBoard::layoutDelayMs - 1);
    EXPECT_TRUE(host_->panel->isHidden());
    EXPECT_TRUE(board()->tiles()[0]->isHidden());
    timers_.advance(1);
    EXPECT_FALSE(host_->panel->isHidden());
    EXPECT_FALSE(host_->answerPanel->isHidden());
    for (const DragNDropView* tile : board()->tiles())
        EXPECT_FALSE(tile->isHidden());
    expectLaidOut();
    EXPECT_FALSE(host_->okButton->isEnabled());
}

TEST_F(SentenceBoardTest, LaysBothRowsOutCentredWithSixteenPixelGaps)
{
    // The second board leaves an odd width beside the answer row (227 wide) and has an odd height.
    for (const QSize boardSize : {QSize(680, 120), QSize(682, 121)}) {
        SCOPED_TRACE(boardSize.width());
        // Replaces the host from `SetUp`, and its board with it, while the timer service stays the
        // same.
        host_ = std::make_unique<BoardHost>(timers_, boardSize);
        host_->show();
        buildBoard(kWords);

        const qreal middle = boardSize.height() / 2.0;
        // 32 is two gaps of 16. The sizes are plain numbers here and not `SentenceBoard::gap`, so
        // a change to that constant fails this test, while `expectLaidOut` would follow it.
        qreal trayWidth = 32;
        for (const QString& text : kWords)
            trayWidth += DragNDropView::sizeFor(text).width();
        const qreal answerWidth = 3 * 65 + 32;
        for (const bool isDrop : {false, true}) {
            QList<const DragNDropView*> row;
            for (const DragNDropView* tile : board()->tiles())
                if (tile->isDrop() == isDrop)
                    row << tile;
            ASSERT_EQ(row.size(), 3);
            const qreal start = (boardSize.width() - (isDrop ? answerWidth : trayWidth)) / 2.0;
            // The exact start can fall on a half pixel: (680 - 227) / 2 = 226.5 is drawn at 227,
            // hence a tolerance of 0.5. The steps between tiles are whole and are compared
            // exactly.
            EXPECT_LE(std::abs(row[0]->x() - start), 0.5);
            EXPECT_EQ(row[1]->x(), row[0]->x() + row[0]->width() + 16);
            EXPECT_EQ(row[2]->x(), row[1]->x() + row[1]->width() + 16);
            const qreal top = isDrop ? middle + 16 : middle - 50;
            for (const DragNDropView* tile : row)
                EXPECT_LE(std::abs(tile->y() - top), 0.5);
        }
        expectLaidOut();
    }
    // 682 − 227 = 455: the answer row starts at 227.5, drawn from 228; the tops 10.5 and 76.5 at 11 and 77.
    EXPECT_EQ(emptySlots().first()->pos(), QPoint(228, 77));
}

TEST_F(SentenceBoardTest, EachDropFollowsTheOutcomeTable)
{
    struct Row {
        const char* name;
        // Drags before the one under test: a word onto the n-th empty slot from the left.
        QStringList placeFirst;
        QString dragged;
        // The target: a word, "slot:n" for the n-th empty slot, "self" for a click without moving, "space" for
        // empty board space (the word is then its own target).
        QString target;
        QString expectedRows;
        QString expectedResult;
        // True only where the earlier drags have filled all three slots.
        bool expectedOk;
    };
    // A drop on an empty slot moves the word; a drop on another word swaps the two. With "She" in
    // the first slot and dropped on "home" in the tray, "home" takes the slot and "She" takes the
    // tray place of "home", while the place "She" was dealt to stays used: "- goes She / [home] _
    // _".
    const std::vector<Row> table = {
        {"tray word onto an empty slot", {}, "goes", "slot:0", "She - home / [goes] _ _", "goes", false},
        {"placed word onto an empty slot", {"She"}, "She", "slot:1", "- goes home / _ _ [She]", "She", false},
        {"placed word onto a tray word", {"She"}, "She", "home", "- goes She / [home] _ _", "home", false},
        {"tray word onto a placed word", {"She"}, "home", "She", "- goes She / [home] _ _", "home", false},
        {"tray word onto a tray word", {}, "She", "home", "home goes She / _ _ _", "", false},
        {"placed word onto a placed word",
         {"She", "goes", "home"},
         "She",
         "home",
         "- - - / [home] [goes] [She]",
         "home goes She",
         true},
        {"a click without moving", {"goes", "She"}, "goes", "self", "- - home / [goes] [She] _", "goes She", false},
        {"released over empty board space", {"goes"}, "She", "space", "She - home / [goes] _ _", "goes", false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        buildBoard(kWords);
        for (const QString& text : row.placeFirst)
            dragOnto(word(text), emptySlots().first());

        DragNDropView* dragged = word(row.dragged);
        ASSERT_TRUE(dragged);
        if (row.target == QStringLiteral("space")) {
            // A point 20 pixels in from the right edge and 60 down, above the slots' top at 76. It
            // is mapped because `drag` takes host coordinates.
            drag(dragged, host_->lootBox->mapTo(host_.get(), QPoint(host_->lootBox->width() - 20, 60)));
            settle();
        } else {
            // The number counts only slots that are empty at that moment. With "She" in the first
            // slot, "slot:1" is the second of the two left, the last in the row, which gives "_ _
            // [She]".
            DragNDropView* target = row.target == QStringLiteral("self") ? dragged
                                    : row.target.startsWith(QStringLiteral("slot:"))
                                        ? emptySlots().at(row.target.mid(5).toInt())
                                        : word(row.target);
            ASSERT_TRUE(target);
            dragOnto(dragged, target);
        }

        EXPECT_EQ(rows(), row.expectedRows);
        EXPECT_EQ(board()->dropResult(), row.expectedResult);
        EXPECT_EQ(host_->okButton->isEnabled(), row.expectedOk);
        EXPECT_EQ(board()->dragView(), dragged);  // kept after the drop
        // A held tile is drawn with `dragAlpha`; the drop has to bring it back to full.
        EXPECT_EQ(dragged->alpha(), 1.0);
        expectLaidOut();
    }
}

TEST_F(SentenceBoardTest, AWordReleasedOverNoTileSlidesBackAndChangesNothingElse)
{
    const auto outside = [](BoardHost* host) { return QPoint(10, host->height() - 10); };
    const auto overOtherControl = [](BoardHost* host) { return centreOf(host, host->other); };
    // On the question panel, just below the board.
    const auto besideBoard = [](BoardHost* host) {
        // With the default board the panel ends at y 199, so this is y 194, in the margin below
        // the board's last row of pixels at 179.
        return QPoint(host->width() / 2, host->panel->geometry().bottom() - 5);
    };
    // The element type is `std::function` because each lambda has a type of its own and they could
    // not share a vector otherwise.
    for (const std::function<QPoint(BoardHost*)>& where :
         std::vector<std::function<QPoint(BoardHost*)>>{outside, overOtherControl, besideBoard}) {
        buildBoard(kWords);
        // The row is filled first, so that a word lost from its slot would change the sentence and
        // disable OK.
        for (const QString& text : kWords)
            dragOnto(word(text), emptySlots().first());
        const QString before = rows();
        const QString sentence = board()->dropResult();
        ASSERT_TRUE(host_->okButton->isEnabled());

        DragNDropView* goes = word(QStringLiteral("goes"));
        const QPoint start = goes->pos();
        drag(goes, where(host_.get()));
        // Right after the release the tile is still away from its place and on its way; the rows
        // and the sentence must already read as if it had never left.
        EXPECT_NE(goes->pos(), start);
        ASSERT_TRUE(goes->isSliding());
        EXPECT_EQ(goes->slideAnimation()->endValue().toPoint(), start);
        EXPECT_EQ(goes->alpha(), 1.0);
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(board()->dropResult(), sentence);
        EXPECT_TRUE(host_->okButton->isEnabled());
        settle();
        EXPECT_EQ(goes->pos(), start);
    }
}

TEST_F(SentenceBoardTest, APressOnAnEmptySlotTakesNothing)
{
    buildBoard(kWords);
    DragNDropView* slot = emptySlots().first();
    const QPoint start = slot->pos();
    Pointer pointer(host_.get());
    const QPoint at = centreOf(host_.get(), slot);
    pointer.press(at);
    // With no tile taken, the moves and the release that follow have nothing to act on, and the
    // slot must not follow the pointer.
    EXPECT_EQ(board()->dragView(), nullptr);
    pointer.moveTo(at + QPoint(40, -60));
    pointer.moveTo(at + QPoint(90, -70));
    pointer.release(at + QPoint(90, -70));
    timers_.runDue();
    EXPECT_EQ(slot->pos(), start);
    EXPECT_EQ(rows(), QStringLiteral("She goes home / _ _ _"));
    expectLaidOut();
}

TEST_F(SentenceBoardTest, APressDuringASlideBackHoldsTheTileUnderThePointer)
{
    buildBoard(kWords);
    DragNDropView* she = word(QStringLiteral("She"));
    // The place given by the layout, kept to compare with the end of the second slide.
    const QPoint home = she->pos();
    // Let go straight below, on the panel under the board; caught early on its way back up.
    const QPoint below(centreOf(host_.get(), she).x(), host_->panel->geometry().bottom() - 5);
    drag(she, below);
    ASSERT_TRUE(she->isSliding());
    // Sets the slide to 30 percent of its time, so the tile is surely between its two ends without
    // any real waiting.
    she->slideAnimation()->setCurrentTime(she->slideAnimation()->totalDuration() * 3 / 10);
    const QPoint caught = she->pos();
    ASSERT_NE(caught, home);

    Pointer pointer(host_.get());
    // Measured again, since the tile now stands where the slide was stopped.
    const QPoint at = centreOf(host_.get(), she);
    pointer.press(at);
    EXPECT_EQ(board()->dragView(), she);
    EXPECT_FALSE(she->isSliding());
    EXPECT_EQ(she->alpha(), SentenceBoard::dragAlpha);
    pointer.moveTo(at + QPoint(30, 5));
    // The tile moves by as much as the pointer does, counted from where it was caught. If the
    // slide still ran, it would pull the tile away from the pointer.
    EXPECT_EQ(she->pos(), caught + QPoint(30, 5));

    // Let go over nothing: back to where the layout put it, not to where it was caught.
    pointer.release(below);
    timers_.runDue();
    ASSERT_TRUE(she->isSliding());
    EXPECT_EQ(she->slideAnimation()->endValue().toPoint(), home);
}

TEST_F(SentenceBoardTest, AReleaseForATileNoLongerOnTheBoardChangesNothing)
{
    // The old tile is tried both while it still waits for its deletion and after it is gone, since
    // a held pointer to it can go wrong in either state.
    for (const bool deletedFirst : {false, true}) {
        SCOPED_TRACE(deletedFirst);
        buildBoard(kWords);
        Pointer pointer(host_.get());
        DragNDropView* held = word(QStringLiteral("She"));
        const QPoint at = centreOf(host_.get(), held);
        pointer.press(at);
        pointer.moveTo(centreOf(host_.get(), emptySlots().first()));

        // The next question rebuilds the board during the drag.
        buildBoard({QStringLiteral("We"), QStringLiteral("go")});
        // The rebuild only posts the deletion of the old tiles, so `held` still points to a live
        // object and can be guarded here.
        const QPointer<DragNDropView> old(held);
        if (deletedFirst) {
            // Carries out the posted deletions at once, without a return to the event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(old.isNull());
        }
        // Aimed at a slot of the new board, where a tile still held would count as dropped.
        pointer.moveTo(centreOf(host_.get(), emptySlots().first()));
        pointer.release(centreOf(host_.get(), emptySlots().first()));
        timers_.runDue();

        EXPECT_EQ(rows(), QStringLiteral("We go / _ _"));
        expectLaidOut();
        EXPECT_FALSE(host_->okButton->isEnabled());
        // Run in both cases, to show that having been held does not keep the old tile alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(old.isNull());
    }
}

TEST_F(SentenceBoardTest, AStaleLayoutDoesNothing)
{
    // A board built again within the delay: only the newer layout runs.
    board()->build(kWords);
    board()->layOutLater(false, nullptr);
    // Counted from the first build: the second comes at 50, nothing may show at 100, when the
    // first layout would have been due, and the tiles show at 150, 100 after the second build.
    timers_.advance(50);
    board()->build({QStringLiteral("We"), QStringLiteral("go")});
    board()->layOutLater(true, nullptr);
    timers_.advance(50);
    EXPECT_TRUE(host_->panel->isHidden());
    for (const DragNDropView* tile : board()->tiles())
        EXPECT_TRUE(tile->isHidden());
    timers_.advance(50);
    // The newer layout was asked for with true, so the tiles show while the panel stays hidden.
    // This also proves that the older one, asked for with false, did not run.
    EXPECT_TRUE(host_->panel->isHidden());
    for (const DragNDropView* tile : board()->tiles())
        EXPECT_FALSE(tile->isHidden());

    // The holder's own check: a layout for a question no longer shown.
    bool current = true;
    board()->build(kWords);
    // The flag is captured by reference, so the change made after this call is what the check sees
    // when the delay is over.
    board()->layOutLater(false, [&current] { return current; });
    current = false;
    timers_.advance(SentenceBoard::layoutDelayMs);
    EXPECT_TRUE(host_->panel->isHidden());
    EXPECT_TRUE(host_->answerPanel->isHidden());
    for (const DragNDropView* tile : board()->tiles())
        EXPECT_TRUE(tile->isHidden());
}

TEST_F(SentenceBoardTest, AKeyOnAWordMovesItToTheOtherRowAsADropWould)
{
    struct Row {
        const char* name;
        QStringList placeFirst;  // by key, in this order
        QString pressed;
        Qt::Key key;
        QString expectedRows;
        QString expectedResult;
        bool expectedOk;
    };
    // A tray word goes to the first empty slot and a placed word to the first free tray place; a
    // slot that is left stays empty and the words after it do not move up. From "[She] [goes] _",
    // a key on "She" gives "_ [goes] _" and the sentence "goes". The rows also share out Space,
    // Return and Enter.
    const std::vector<Row> table = {
        {"tray word to the first empty slot", {}, "goes", Qt::Key_Space, "She - home / [goes] _ _", "goes", false},
        {"the next tray word beside it",
         {"home"},
         "She",
         Qt::Key_Return,
         "- goes - / [home] [She] _",
         "home She",
         false},
        {"the last tray word fills the row",
         {"She", "goes"},
         "home",
         Qt::Key_Enter,
         "- - - / [She] [goes] [home]",
         "She goes home",
         true},
        {"a placed word back to the first free tray place",
         {"She", "goes"},
         "She",
         Qt::Key_Space,
         "She - home / _ [goes] _",
         "goes",
         false},
        {"a placed word back from a full row",
         {"home", "She", "goes"},
         "She",
         Qt::Key_Return,
         "She - - / [home] _ [goes]",
         "home goes",
         false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        buildBoard(kWords);
        activate();
        for (const QString& text : row.placeFirst) {
            press(text);
            // Run after each key, so that the next word finds the first empty slot with the one
            // before already in place.
            timers_.runDue();
        }
        DragNDropView* pressed = word(row.pressed);
        // Set by hand, because the key is sent to the tile without giving it the focus. The check
        // below then shows that the move keeps it.
        pressed->setFocus(Qt::TabFocusReason);
        const QString before = rows();
        press(row.pressed, row.key);
        EXPECT_EQ(rows(), before);  // as a release, on the next turn
        timers_.runDue();

        EXPECT_EQ(rows(), row.expectedRows);
        EXPECT_EQ(board()->dropResult(), row.expectedResult);
        EXPECT_EQ(host_->okButton->isEnabled(), row.expectedOk);
        EXPECT_EQ(QApplication::focusWidget(), pressed);
        // Used tray places are hidden, while words in either row and empty slots stay visible.
        for (const DragNDropView* tile : board()->tiles())
            EXPECT_EQ(tile->isHidden(), !tile->isFill() && !tile->isDrop()) << qPrintable(tile->string());
        settle();
        expectLaidOut();
    }
}

TEST_F(SentenceBoardTest, OtherKeysAndSlotsMoveNothing)
{
    buildBoard(kWords);
    // One word is placed first, so that the board has a used tray place as well as empty slots,
    // and a sentence that could change.
    press(QStringLiteral("She"));
    timers_.runDue();
    const QString before = rows();
    QTest::keyClick(word(QStringLiteral("goes")), Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(word(QStringLiteral("goes")), Qt::Key_A);
    // The last argument marks the event as an auto-repeat, as sent while a key is held down; it
    // must not move a word.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(word(QStringLiteral("goes")), &repeat);
    // Covers the used tray place and the two slots still empty.
    for (DragNDropView* tile : board()->tiles())
        if (!tile->isFill())
            QTest::keyClick(tile, Qt::Key_Space);
    // Gives any queued move its turn; without it the rows would be equal simply because nothing
    // had run yet.
    timers_.runDue();
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(board()->dropResult(), QStringLiteral("She"));
}

TEST_F(SentenceBoardTest, TabWalksTheTrayWordsThenThePlacedWordsLeftToRightThenOk)
{
    // A board kept hidden takes no focus.
    activate();
    // A known holder for the focus, so that a layout which leaves the panels hidden can be seen to
    // take nothing.
    host_->other->setFocus();
    board()->build(kWords);
    board()->layOutLater(true, nullptr);
    timers_.advance(SentenceBoard::layoutDelayMs);
    EXPECT_EQ(QApplication::focusWidget(), host_->other);

    // "goes" before "She" is the reverse of the order they were dealt in, so a tab order that
    // followed the dealing would fail here.
    for (const QStringList& placed :
         {QStringList{}, QStringList{"home"}, QStringList{"goes", "She"}, QStringList{"goes", "She", "home"}}) {
        SCOPED_TRACE(placed.join(u' ').toStdString());
        buildBoard(kWords);
        // The first word takes the focus once the board shows.
        EXPECT_EQ(QApplication::focusWidget(), board()->tiles().first());
        for (const QString& text : placed) {
            press(text);
            timers_.runDue();
        }
        const auto sliding = [this] {
            return std::any_of(board()->tiles().cbegin(), board()->tiles().cend(),
                               [](const DragNDropView* tile) { return tile->isSliding(); });
        };
        // Waits with the event loop running, so the animations reach their end. The order below is
        // sorted by x, which is not final while a tile slides.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sliding(); }, 2000));

        // What the learner sees: each row's words by where they stand, the tray row first, then OK.
        QList<QWidget*> expected;
        for (const bool answerRow : {false, true}) {
            QList<DragNDropView*> row;
            for (DragNDropView* tile : board()->tiles())
                if (tile->isFill() && tile->isDrop() == answerRow && tile->isVisible())
                    row << tile;
            std::sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
            for (DragNDropView* tile : row)
                expected << tile;
        }
        // A disabled button takes no focus, so OK belongs to the walk only when the row is full.
        if (host_->okButton->isEnabled())
            expected << host_->okButton;
        // Three words, and a fourth stop for OK when all are placed. It guards against an expected
        // list that came out too short and would make the walk prove less.
        ASSERT_EQ(expected.size(), kWords.size() + (placed.size() == kWords.size() ? 1 : 0));

        expected.first()->setFocus(Qt::TabFocusReason);
        QList<QWidget*> walk{QApplication::focusWidget()};
        // The list grows by one on every pass whatever the Tab does, so the loop ends even if the
        // focus gets stuck.
        while (walk.size() < expected.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walk << QApplication::focusWidget();
        }
        EXPECT_EQ(walk, expected);
        // Used tray places and empty slots must refuse the focus, or Tab would stop on tiles that
        // a key cannot move.
        for (const DragNDropView* tile : board()->tiles())
            EXPECT_EQ(tile->focusPolicy(), tile->isFill() ? Qt::TabFocus : Qt::NoFocus);
    }
}
