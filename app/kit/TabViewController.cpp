#include "kit/TabViewController.h"

#include "kit/Appearance.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace wm {

TabViewController::TabViewController(QWidget* parent) : ViewController(parent), stack_(new QStackedWidget(this))
{
    stack_->setObjectName(QStringLiteral("tabView"));
    withoutMargins(new QVBoxLayout(this))->addWidget(stack_);
    connect(stack_, &QStackedWidget::currentChanged, this, &TabViewController::selectedTabChanged);
}

void TabViewController::addChildViewController(ViewController* controller)
{
    stack_->addWidget(controller);
    controller->loadView();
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
    stack_->setCurrentIndex(index);
}

}  // namespace wm
