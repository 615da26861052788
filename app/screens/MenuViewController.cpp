#include "screens/MenuViewController.h"

#include "state/DataCollection.h"

#include <platform/NotificationCenter.h>

#include <QStackedWidget>
#include <QVBoxLayout>

namespace wm {

MenuViewController::MenuViewController(QWidget* parent) : ViewController(parent), tabView_(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("MenuViewController"));
    tabView_->setObjectName(QStringLiteral("tabView"));
    tabView_->addWidget(new QWidget);
    tabView_->addWidget(new QWidget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabView_);
}

void MenuViewController::viewDidLoad()
{
    platform::NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("startScene"),
                                                              [this](const platform::Notification&) { startScene(); });
}

void MenuViewController::setMenu() {}

void MenuViewController::startScene()
{
    tabView_->setCurrentIndex(DataCollection::instance().showWelcomeScrene ? 0 : 1);
}

}  // namespace wm
