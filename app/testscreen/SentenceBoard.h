#pragma once

#include "testscreen/DragNDropView.h"

#include <platform/TimerService.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QMouseEvent;
class QWidget;

namespace wm {

// The sentence board of a drag question: word tiles in the tray row above as many answer slots in the answer
// row. The learner drags words into the slots and swaps them between and within the rows; `dropResult` holds
// the placed words left to right, and `okButton` is enabled while every slot holds a word.
//
// The screen that holds the board (`root`) forwards its mouse events here; the tiles and the board ignore
// presses, so they reach it. The board keeps its own list of tiles, the order in which the layout walks them
// and the sentence is read; `raise()` and `lower()` only give the stacking.
//
// The keyboard does what a drag would: Space or Return on a focused tray word drops it on the leftmost
// empty slot, on a placed word sends it back to the leftmost free place of the tray row. The words follow
// `okButton` in the tab order, in list order, and the first one takes the focus when a board shows.
// Main thread only.
class SentenceBoard : public QObject {
    Q_OBJECT

public:
    struct Outlets {
        QWidget* root = nullptr;              // the screen: hit tests and mouse positions
        QWidget* lootBox = nullptr;           // the board, parent of the tiles
        QWidget* questionDragDrop = nullptr;  // the question panel holding the board
        QWidget* answerOkButton = nullptr;    // the answer panel holding `okButton`
        QAbstractButton* okButton = nullptr;
    };

    static constexpr int gap = 16;
    static constexpr int rowOffset = 16;  // between the board's middle line and each row
    static constexpr qint64 layoutDelayMs = 100;
    static constexpr qreal dragAlpha = 0.3;

    SentenceBoard(const Outlets& outlets, platform::TimerService& timers, QObject* parent = nullptr);

    // Empties the board (old tiles go later) and its sentence, and fills it with hidden tiles: the words in the given
    // order (empty words too), then one empty slot per word.
    void build(const QStringList& words);
    // After `layoutDelayMs`, when the board has not been built again since and `stillCurrent` answers true:
    // `setOrigins(isHid)`, then every tile shows and, on a shown board, the first word takes the focus.
    void layOutLater(bool isHid, std::function<bool()> stillCurrent);
    // Shows or hides both panels, then lays both rows out, centred on the board, in list order. Positions are
    // whole pixels: a row that would start at a half pixel is moved half a pixel to the right (down for a
    // top at a half pixel).
    void setOrigins(bool isHid);

    // The tiles in their list order.
    [[nodiscard]] const QList<DragNDropView*>& tiles() const { return tiles_; }
    // The tile taken by the last press; null when that press took nothing.
    [[nodiscard]] DragNDropView* dragView() const { return dragView_; }
    [[nodiscard]] const QString& dropResult() const { return dropResult_; }

    // The screen's mouse handlers, positions in `root` coordinates. The work of a release runs on the next
    // turn (a 0 ms timer).
    void mouseDown(QPointF at);
    void mouseDragged(QPointF at);
    void mouseUp(QPointF at);
    // Forwards a left-button event of `root` to the handlers above; other buttons are left alone.
    void handleMouseEvent(QMouseEvent* event);

private:
    [[nodiscard]] DragNDropView* tileAt(QPointF at) const;
    [[nodiscard]] bool isOnBoard(const DragNDropView* tile) const;
    void drop(QPointF at);
    // The drop of `dragged`, picked up at `start`, on `target`: the two change places and maybe roles, and the
    // board is read and laid out again.
    void exchange(DragNDropView* dragged, DragNDropView* target, QPoint start);
    void swapRoles(DragNDropView* dragged, DragNDropView* target);
    void readSentence();
    // A word's key press: on the next turn, as a release would, the word goes to the other row.
    void keyActivated(DragNDropView* word);
    void sendAcross(DragNDropView* word);
    // The leftmost tile of that row that holds no word: an empty slot, or a used slot in the tray row.
    [[nodiscard]] DragNDropView* firstFreePlace(bool inAnswerRow) const;
    // Chains the words after `okButton` in the tab order, in list order.
    void orderFocus();

    Outlets outlets_;
    platform::TimerService& timers_;
    QList<DragNDropView*> tiles_;
    QHash<const DragNDropView*, QPoint> home_;  // where the last layout put each tile
    QPointer<DragNDropView> dragView_;
    QPointF mouseDownLocation_;  // in the tile's coordinates
    QPoint dragStartLocation_;   // in board coordinates
    QString dropResult_;
    quint64 generation_ = 0;  // counts the builds; a layout queued for an older one does nothing
};

}  // namespace wm
