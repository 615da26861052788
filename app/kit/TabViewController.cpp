/*
 * Keeps one stacked page per tab and fills pages on demand. Each tab has a slot in pending_ at the
 * same index as its page; a filled slot means the page is still an empty placeholder. Selecting a
 * tab, or asking for all pending ones, swaps the placeholder for the real controller.
 */
#include "kit/TabViewController.h"

#include "kit/Appearance.h"

#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace wm {

TabViewController::TabViewController(QWidget* parent) : ViewController(parent), stack_(new QStackedWidget(this))
{
    stack_->setObjectName(QStringLiteral("tabView"));
    withoutMargins(new QVBoxLayout(this))->addWidget(stack_);
    connect(stack_, &QStackedWidget::currentChanged, this, &TabViewController::selectedTabChanged);
}

void TabViewController::addChildViewController(ViewController* controller)
{
    // An empty slot keeps pending_ in step with the stack's indexes.
    pending_.emplace_back();
    stack_->addWidget(controller);
    controller->loadView();
}

void TabViewController::addChildViewController(MakeController make)
{
    pending_.push_back(std::move(make));
    stack_->addWidget(new QWidget);
}

void TabViewController::makePendingChildViewControllers()
{
    for (int i = 0; i < int(pending_.size()); ++i)
        makeChildViewController(i);
}

void TabViewController::makeChildViewController(int index)
{
    if (index < 0 || index >= int(pending_.size()) || !pending_[size_t(index)])
        return;
    // The slot is emptied before the maker runs, so a nested request for this tab returns at the
    // check above, and a maker that gives null is not tried again.
    ViewController* controller = std::exchange(pending_[size_t(index)], {})();
    QWidget* placeholder = stack_->widget(index);
    if (!controller)
        return;
    // The controller takes the empty page's place, loaded before it can show; the tab on show stays the
    // same, and no other tab shows on the way.
    {
        // Inserting and removing pages shifts the current index: with tab 2 on show and tab 0
        // being made, it goes to 3 and back to 2. Blocking the stack keeps selectedTabChanged
        // quiet meanwhile.
        const QSignalBlocker quiet(stack_);
        const bool onShow = stack_->currentIndex() == index;
        stack_->insertWidget(index, controller);
        controller->loadView();
        if (onShow)
            stack_->setCurrentIndex(index);
        stack_->removeWidget(placeholder);
    }
    // removeWidget() only takes the page out of the stack; it does not delete it.
    delete placeholder;
    emit childViewControllerMade(index, controller);
}

QList<ViewController*> TabViewController::childViewControllers() const
{
    QList<ViewController*> controllers;
    for (int i = 0; i < stack_->count(); ++i)
        controllers.append(qobject_cast<ViewController*>(stack_->widget(i)));
    return controllers;
}

int TabViewController::count() const
{
    return stack_->count();
}

int TabViewController::selectedTabViewItemIndex() const
{
    return stack_->currentIndex();
}

void TabViewController::setSelectedTabViewItemIndex(int index)
{
    if (index < 0 || index >= stack_->count())
        return;
    makeChildViewController(index);
    stack_->setCurrentIndex(index);
}

}  // namespace wm
