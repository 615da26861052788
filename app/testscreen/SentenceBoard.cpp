#include "testscreen/SentenceBoard.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace wm {

namespace {

// Half pixels go right (and down).
int wholePixel(qreal value)
{
    return int(std::floor(value + 0.5));
}

bool isEmptySlot(const DragNDropView* tile)
{
    return tile->isDrop() && !tile->isFill();
}

bool isPlacedWord(const DragNDropView* tile)
{
    return tile->isDrop() && tile->isFill();
}

}  // namespace

SentenceBoard::SentenceBoard(const Outlets& outlets, platform::TimerService& timers, QObject* parent)
    : QObject(parent), outlets_(outlets), timers_(timers)
{
}

void SentenceBoard::build(const QStringList& words)
{
    ++generation_;
    dragView_ = nullptr;
    // A new board holds no sentence yet: the previous question's must never answer this one.
    dropResult_.clear();
    // A tile may still be under the pointer of a running drag: it goes once the event in hand is done, and
    // hidden it is never hit again.
    for (DragNDropView* tile : std::as_const(tiles_)) {
        tile->stopSliding();
        tile->hide();
        tile->deleteLater();
    }
    tiles_.clear();
    home_.clear();

    const auto add = [this](const QString& word, qreal radius, bool isFill, bool isDrop) {
        auto* tile = new DragNDropView(outlets_.lootBox);
        tile->setGeometry(0, 0, 10, 10);
        tile->setString(word);
        tile->setCornerRadius(radius);
        tile->setIsFill(isFill);
        tile->setIsDrop(isDrop);
        tile->hide();
        tiles_.append(tile);
        connect(tile, &DragNDropView::activated, this, [this, tile] { keyActivated(tile); });
    };
    for (const QString& word : words)
        add(word, 5, true, false);
    for (qsizetype i = 0; i < words.size(); ++i)
        add(QString(), 0, false, true);
    orderFocus();
}

void SentenceBoard::layOutLater(bool isHid, std::function<bool()> stillCurrent)
{
    timers_.schedule(layoutDelayMs, [self = QPointer<SentenceBoard>(this), generation = generation_, isHid,
                                     stillCurrent = std::move(stillCurrent)] {
        if (!self || self->generation_ != generation || (stillCurrent && !stillCurrent()))
            return;
        self->setOrigins(isHid);
        for (DragNDropView* tile : std::as_const(self->tiles_))
            tile->show();
        if (isHid)
            return;
        const auto word = std::find_if(self->tiles_.cbegin(), self->tiles_.cend(),
                                       [](const DragNDropView* tile) { return tile->isFill(); });
        if (word != self->tiles_.cend())
            (*word)->setFocus(Qt::OtherFocusReason);
    });
}

void SentenceBoard::setOrigins(bool isHid)
{
    outlets_.questionDragDrop->setHidden(isHid);
    outlets_.answerOkButton->setHidden(isHid);

    int answerWidth = 0;
    int trayWidth = 0;
    for (const DragNDropView* tile : std::as_const(tiles_))
        (tile->isDrop() ? answerWidth : trayWidth) += tile->width();
    const auto words = int(tiles_.size() / 2);
    const qreal boardWidth = outlets_.lootBox->width();
    const qreal middle = outlets_.lootBox->height() / 2.0;

    struct Row {
        qreal x;
        bool first = true;
    };
    Row answer{(boardWidth - (answerWidth + gap * (words - 1))) / 2.0};
    Row tray{(boardWidth - (trayWidth + gap * (words - 1))) / 2.0};
    for (DragNDropView* tile : std::as_const(tiles_)) {
        tile->stopSliding();
        Row& row = tile->isDrop() ? answer : tray;
        const qreal left = row.x + (row.first ? 0 : gap);
        const qreal top = tile->isDrop() ? middle + rowOffset : middle - rowOffset - tile->height();
        row.first = false;
        row.x = left + tile->width();
        const QPoint origin(wholePixel(left), wholePixel(top));
        tile->move(origin);
        home_.insert(tile, origin);
    }
}

DragNDropView* SentenceBoard::tileAt(QPointF at) const
{
    auto* tile = qobject_cast<DragNDropView*>(outlets_.root->childAt(at.toPoint()));
    return isOnBoard(tile) ? tile : nullptr;
}

bool SentenceBoard::isOnBoard(const DragNDropView* tile) const
{
    // A board left hidden under a later question is no longer the learner's either.
    return tile && tiles_.contains(tile) && !outlets_.questionDragDrop->isHidden();
}

void SentenceBoard::mouseDown(QPointF at)
{
    DragNDropView* tile = tileAt(at);
    if (!tile || isEmptySlot(tile)) {
        dragView_ = nullptr;
        return;
    }
    tile->stopSliding();
    mouseDownLocation_ = tile->mapFrom(outlets_.root, at);
    // Where the layout put it, also when it is caught sliding back there.
    dragStartLocation_ = home_.value(tile, tile->pos());
    dragView_ = tile;
    tile->setAlpha(dragAlpha);
    tile->raise();
}

void SentenceBoard::mouseDragged(QPointF at)
{
    if (!isOnBoard(dragView_))
        return;
    const QPointF origin = outlets_.lootBox->mapFrom(outlets_.root, at) - mouseDownLocation_;
    dragView_->move(wholePixel(origin.x()), wholePixel(origin.y()));
}

void SentenceBoard::mouseUp(QPointF at)
{
    timers_.schedule(0, [self = QPointer<SentenceBoard>(this), at] {
        if (self)
            self->drop(at);
    });
}

void SentenceBoard::handleMouseEvent(QMouseEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() == Qt::LeftButton)
            mouseDown(event->position());
        break;
    case QEvent::MouseMove:
        if (event->buttons() & Qt::LeftButton)
            mouseDragged(event->position());
        break;
    case QEvent::MouseButtonRelease:
        if (event->button() == Qt::LeftButton)
            mouseUp(event->position());
        break;
    default:
        return;
    }
    event->accept();
}

void SentenceBoard::drop(QPointF at)
{
    // Gone, or left behind by a new board during the drag.
    DragNDropView* dragged = dragView_;
    if (!isOnBoard(dragged))
        return;
    dragged->lower();
    dragged->setAlpha(1.0);

    DragNDropView* target = tileAt(at);
    if (!target) {
        dragged->slideTo(dragStartLocation_);
        return;
    }
    exchange(dragged, target, dragStartLocation_);
}

void SentenceBoard::exchange(DragNDropView* dragged, DragNDropView* target, QPoint start)
{
    // The two change places: the rows are ordered as if the dragged tile stood where the target stands and
    // the target where the dragged tile was picked up. The layout then decides where every tile ends.
    QHash<const DragNDropView*, int> x;
    for (const DragNDropView* tile : std::as_const(tiles_))
        x.insert(tile, home_.value(tile).x());
    x.insert(dragged, home_.value(target).x());
    x.insert(target, start.x());
    const QPoint targetShownAt = target->pos();

    swapRoles(dragged, target);

    tiles_.removeOne(dragged);
    tiles_.prepend(dragged);
    std::stable_sort(tiles_.begin(), tiles_.end(),
                     [&x](const DragNDropView* a, const DragNDropView* b) { return x.value(a) < x.value(b); });

    readSentence();
    setOrigins(false);
    orderFocus();

    if (target != dragged && target->isVisibleTo(outlets_.lootBox)) {
        const QPoint laidOut = target->pos();
        target->move(targetShownAt);
        target->slideTo(laidOut);
    }
}

void SentenceBoard::swapRoles(DragNDropView* dragged, DragNDropView* target)
{
    const bool draggedDrop = dragged->isDrop();
    const bool draggedFill = dragged->isFill();
    const bool targetDrop = target->isDrop();
    const bool targetFill = target->isFill();
    if (draggedDrop && targetDrop && draggedFill && !targetFill)
        return;  // a placed word onto an empty slot: the two change places in the answer row
    if (targetDrop && !targetFill) {
        // A tray word onto an empty slot: the slot keeps the word's place in the tray row, hidden.
        dragged->setIsDrop(true);
        target->setIsDrop(false);
        target->hide();
        return;
    }
    if (draggedFill && targetFill && draggedDrop != targetDrop) {
        target->setIsDrop(!targetDrop);
        dragged->setIsDrop(!draggedDrop);
        return;
    }
    if (draggedDrop && draggedFill && !targetDrop && !targetFill) {
        // A placed word sent back by key to a used slot (the pointer never hits one): the word takes the
        // slot's place in the tray row, and the slot, empty again, the word's place in the answer row.
        dragged->setIsDrop(false);
        target->setIsDrop(true);
        target->show();
    }
}

void SentenceBoard::readSentence()
{
    dropResult_.clear();
    int placed = 0;
    for (const DragNDropView* tile : std::as_const(tiles_)) {
        if (!isPlacedWord(tile))
            continue;
        ++placed;
        if (!dropResult_.isEmpty())
            dropResult_ += u' ';
        dropResult_ += tile->string();
    }
    outlets_.okButton->setEnabled(placed == tiles_.size() / 2);
}

void SentenceBoard::keyActivated(DragNDropView* word)
{
    timers_.schedule(0, [self = QPointer<SentenceBoard>(this), word = QPointer<DragNDropView>(word)] {
        if (self && word)
            self->sendAcross(word);
    });
}

void SentenceBoard::sendAcross(DragNDropView* word)
{
    // Left behind by a new board, or not shown yet.
    if (!isOnBoard(word) || !word->isFill() || !word->isVisibleTo(outlets_.lootBox))
        return;
    if (DragNDropView* target = firstFreePlace(!word->isDrop()))
        exchange(word, target, home_.value(word, word->pos()));
}

DragNDropView* SentenceBoard::firstFreePlace(bool inAnswerRow) const
{
    // The layout walks each row left to right in list order.
    for (DragNDropView* tile : tiles_) {
        if (!tile->isFill() && tile->isDrop() == inAnswerRow)
            return tile;
    }
    return nullptr;
}

void SentenceBoard::orderFocus()
{
    QWidget* previous = outlets_.okButton;
    for (DragNDropView* tile : std::as_const(tiles_)) {
        if (!tile->isFill())
            continue;
        QWidget::setTabOrder(previous, tile);
        previous = tile;
    }
}

}  // namespace wm
