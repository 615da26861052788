#pragma once

#include "testscreen/SentenceBoard.h"

#include <platform/TimerService.h>

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <algorithm>

using namespace wm;

// A left-button pointer over `host`: the press goes to the widget under it, which keeps the later moves and
// the release, as the window system's grab does; the events climb to the host from there.
class Pointer {
public:
    explicit Pointer(QWidget* host) : host_(host) {}

    void press(QPoint at)
    {
        QWidget* under = host_->childAt(at);
        grabber_ = under ? under : host_;
        QTest::mousePress(receiver(), Qt::LeftButton, {}, mapped(at));
    }
    void moveTo(QPoint at) { QTest::mouseMove(receiver(), mapped(at)); }
    void release(QPoint at) { QTest::mouseRelease(receiver(), Qt::LeftButton, {}, mapped(at)); }

private:
    QWidget* receiver() const { return grabber_ ? grabber_.data() : host_; }
    QPoint mapped(QPoint at) const { return receiver()->mapFrom(host_, at); }

    QWidget* host_;
    QPointer<QWidget> grabber_;
};

inline QPoint centreOf(const QWidget* host, const QWidget* widget)
{
    return widget->mapTo(host, widget->rect().center());
}

// The word tile showing `text`, or null.
inline DragNDropView* wordTile(const SentenceBoard& board, const QString& text)
{
    for (DragNDropView* tile : board.tiles())
        if (tile->isFill() && tile->string() == text)
            return tile;
    return nullptr;
}

// The answer slots still empty, left to right.
inline QList<DragNDropView*> emptySlots(const SentenceBoard& board)
{
    QList<DragNDropView*> empty;
    for (DragNDropView* tile : board.tiles())
        if (tile->isDrop() && !tile->isFill())
            empty << tile;
    std::sort(empty.begin(), empty.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    return empty;
}

// Ends every running slide where it is headed.
inline void settle(const SentenceBoard& board)
{
    for (DragNDropView* tile : board.tiles())
        if (tile->isSliding())
            tile->slideAnimation()->setCurrentTime(tile->slideAnimation()->totalDuration());
}

// Presses at the centre of `tile`, moves in two steps to `to` (in `host` coordinates), releases there and lets
// the release's work run.
inline void dragTile(QWidget* host, platform::VirtualTimerService& timers, DragNDropView* tile, QPoint to)
{
    Pointer pointer(host);
    const QPoint from = centreOf(host, tile);
    pointer.press(from);
    pointer.moveTo((from + to) / 2);
    pointer.moveTo(to);
    pointer.release(to);
    timers.runDue();
}

// Drags `tile` onto `target` (onto itself: a click without moving) and lets every slide end.
inline void dragOnto(QWidget* host, platform::VirtualTimerService& timers, const SentenceBoard& board,
                     DragNDropView* tile, DragNDropView* target)
{
    dragTile(host, timers, tile, centreOf(host, target));
    settle(board);
}
