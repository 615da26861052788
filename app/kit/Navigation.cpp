/*
 * Moves the program between its screens by selecting a content tab and then calling the screen
 * that the tab shows. Controllers and screens are looked up in QXData at each call, and a null one
 * is passed over.
 */
#include "kit/Navigation.h"

#include "kit/Screens.h"
#include "kit/TabViewController.h"
#include "state/QXData.h"

#include <QStackedWidget>

namespace wm::navigation {

void showTab(ContentTab tab)
{
    showTab(QXData::shared().tabViewController, tab);
}

void showTab(TabViewController* tabs, ContentTab tab)
{
    if (tabs)
        tabs->setSelectedTabViewItemIndex(int(tab));
}

void showPage(QStackedWidget* pages, ModeMenuPage page)
{
    if (pages)
        pages->setCurrentIndex(int(page));
}

void showModeMenu()
{
    // The tab comes first: selecting it makes a controller still pending, so the screen's pointer
    // is read only after that.
    showTab(ContentTab::modeMenu);
    if (ModeMenuScreen* menu = QXData::shared().menuViewController) {
        showPage(menu->tabView(), ModeMenuPage::modeMenu);
        menu->setMenu();
    }
}

void showClassMenu(const QString& mode)
{
    showTab(ContentTab::classMenu);
    if (ClassMenuScreen* classMenu = QXData::shared().classMenuViewController)
        classMenu->setMenuLevel(mode);
}

void startPlacementTest()
{
    showTab(ContentTab::test);
    QXData& data = QXData::shared();
    // The placement test runs under the shared firstTestID, with 0 as its class number.
    if (data.levelsTestViewController)
        data.levelsTestViewController->startTest(data.firstTestID, 0);
}

void startClassTest(const QString& mode, qint64 numberOfClass)
{
    showTab(ContentTab::test);
    if (TestScreen* screen = QXData::shared().levelsTestViewController)
        screen->startTest(mode, numberOfClass);
}

}  // namespace wm::navigation
