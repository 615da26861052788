/*
 * Works out which controls Tab visits and moves the focus among them. tabChain() filters the
 * window's focus chain region by region, and its list is what moveFocusAlong() steps through.
 */
#include "kit/FocusChain.h"

#include <QWidget>

namespace wm {

namespace {

bool takesTab(const QWidget* widget)
{
    // A widget with a focus proxy is left out because it would hand the focus to another widget.
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled() &&
           !widget->focusProxy();
}

}  // namespace

QList<QWidget*> tabChain(const QWidget* window, const QList<QWidget*>& regions)
{
    QList<QWidget*> order;
    if (!window)
        return order;
    // The window's own chain, once round.
    for (QWidget* widget = window->nextInFocusChain(); widget && widget != window; widget = widget->nextInFocusChain())
        order.append(widget);
    QList<QWidget*> chain;
    for (const QWidget* region : regions) {
        if (!region)
            continue;
        for (QWidget* widget : std::as_const(order)) {
            // With overlapping regions, a control keeps its place from the first one.
            if (widget != region && region->isAncestorOf(widget) && takesTab(widget) && !chain.contains(widget))
                chain.append(widget);
        }
    }
    return chain;
}

bool moveFocusAlong(const QList<QWidget*>& chain, QWidget* current, bool next)
{
    if (chain.isEmpty())
        return false;
    const auto count = chain.size();
    // Adding count - 1 steps back without going negative: of 4 controls, index 0 goes to (0 + 3) %
    // 4 = 3.
    const auto at = chain.indexOf(current);
    qsizetype target = 0;
    if (at < 0)
        target = next ? 0 : count - 1;
    else
        target = (at + (next ? 1 : count - 1)) % count;
    chain.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace wm
