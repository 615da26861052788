/*
 * Checks that the navigation functions select the right tab and then call the right screen. The
 * functions find their targets through the shared QXData, so the fixture publishes pointers to its
 * own tab controller and logging screens there and clears them after the test. The screens append
 * what they were asked to one list, together with the tab selected at that moment, which lets a
 * single string prove both the call and its order. Tests that need the screens call publish()
 * themselves, since SetUp leaves them unpublished.
 */
#include "kit/Navigation.h"
#include "kit/Screens.h"
#include "kit/TabViewController.h"

#include "state/QXData.h"

#include "NullScreens.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QStackedWidget>
#include <QStringList>

using namespace wm;

namespace {

// What the screens were asked, in order, with the tab and page on screen at each call.
QStringList calls;

// Read at the time of the call, through the same shared pointer that is published for navigation;
// without a tab controller it gives "tab -1".
QString where()
{
    const TabViewController* tabs = QXData::shared().tabViewController;
    return QStringLiteral("tab %1").arg(tabs ? tabs->selectedTabViewItemIndex() : -1);
}

class LoggingModeMenu : public ModeMenuScreen {
public:
    // Two pages are needed so that the move to page 1 has a page to land on.
    LoggingModeMenu()
    {
        pages.addWidget(new QWidget);
        pages.addWidget(new QWidget);
    }
    void setMenu() override
    {
        calls.append(QStringLiteral("setMenu, %1, page %2").arg(where()).arg(pages.currentIndex()));
    }
    // The interface asks for a mutable pointer from a const method, hence the cast on the member.
    [[nodiscard]] QStackedWidget* tabView() const override { return const_cast<QStackedWidget*>(&pages); }
    QStackedWidget pages;
};

class LoggingClassMenu : public ClassMenuScreen {
public:
    void setMenuLevel(const QString& nameLevel) override
    {
        calls.append(QStringLiteral("setMenuLevel %1, %2").arg(nameLevel, where()));
    }
};

class LoggingTestScreen : public NullTestScreen {
public:
    void startTest(const QString& name, qint64 numberOfClass) override
    {
        calls.append(QStringLiteral("startTest %1 %2, %3").arg(name).arg(numberOfClass).arg(where()));
    }
};

class Navigation : public ::testing::Test {
protected:
    // The list outlives a single test, so it is emptied here. Starting on tab 1, the middle one,
    // makes a move to 0 or 2 visible.
    void SetUp() override
    {
        calls.clear();
        for (int i = 0; i < 3; ++i)
            tabs.addChildViewController(new ViewController);
        tabs.setSelectedTabViewItemIndex(1);
    }
    // Runs before the fixture's members are destroyed, so the shared data is not left pointing at
    // dead screens.
    void TearDown() override { unpublish(); }

    void publish()
    {
        auto& data = QXData::shared();
        data.tabViewController = &tabs;
        data.menuViewController = &modeMenu;
        data.classMenuViewController = &classMenu;
        data.levelsTestViewController = &testScreen;
    }
    static void unpublish()
    {
        auto& data = QXData::shared();
        data.tabViewController = nullptr;
        data.menuViewController = nullptr;
        data.classMenuViewController = nullptr;
        data.levelsTestViewController = nullptr;
    }

    TabViewController tabs;
    LoggingModeMenu modeMenu;
    LoggingClassMenu classMenu;
    LoggingTestScreen testScreen;
};

}  // namespace

TEST_F(Navigation, EachMoveSelectsItsTabBeforeItTellsItsScreen)
{
    // The moves are plain function pointers, so the lambdas in the rows cannot capture anything.
    const struct {
        const char* move;
        void (*run)();
        int tab;
        QString call;
    } rows[] = {
        {"mode menu", [] { navigation::showModeMenu(); }, 2, QStringLiteral("setMenu, tab 2, page 1")},
        {"class menu", [] { navigation::showClassMenu(QStringLiteral("Hard")); }, 0,
         QStringLiteral("setMenuLevel Hard, tab 0")},
        {"placement test", [] { navigation::startPlacementTest(); }, 1, QStringLiteral("startTest FirstTest 0, tab 1")},
        {"class test", [] { navigation::startClassTest(QStringLiteral("Easy"), 3); }, 1,
         QStringLiteral("startTest Easy 3, tab 1")},
    };
    publish();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.move);
        calls.clear();
        // Starts from a tab other than the expected one, or the check would pass without a move: a
        // row expecting 1 starts at 0, the others start at 1.
        tabs.setSelectedTabViewItemIndex(row.tab == 1 ? 0 : 1);
        // Back on page 0, so that "page 1" in the mode menu's entry shows the page was turned
        // before setMenu ran.
        modeMenu.pages.setCurrentIndex(0);
        row.run();
        EXPECT_EQ(tabs.selectedTabViewItemIndex(), row.tab);
        // Comparing the whole list also catches a second call or a call to the wrong screen.
        EXPECT_EQ(calls, QStringList{row.call});
    }
}

TEST_F(Navigation, TheNamedTabsAndPagesAreTheStoryboardsOrder)
{
    // The enum values serve as plain indexes, so reordering the tabs or pages without the enums
    // would open the wrong one.
    EXPECT_EQ(int(ContentTab::classMenu), 0);
    EXPECT_EQ(int(ContentTab::test), 1);
    EXPECT_EQ(int(ContentTab::modeMenu), 2);
    EXPECT_EQ(int(ModeMenuPage::welcome), 0);
    EXPECT_EQ(int(ModeMenuPage::modeMenu), 1);

    navigation::showTab(&tabs, ContentTab::modeMenu);
    EXPECT_EQ(tabs.selectedTabViewItemIndex(), 2);
    navigation::showPage(&modeMenu.pages, ModeMenuPage::modeMenu);
    EXPECT_EQ(modeMenu.pages.currentIndex(), 1);
    // Null targets must be tolerated; there is nothing to compare, so getting past these two calls
    // is the check.
    navigation::showPage(nullptr, ModeMenuPage::welcome);
    navigation::showTab(nullptr, ContentTab::test);
}

TEST_F(Navigation, MovesBeforeTheScreensArePublishedDoNothing)
{
    navigation::showModeMenu();
    navigation::showClassMenu(QStringLiteral("Easy"));
    navigation::startPlacementTest();
    navigation::startClassTest(QStringLiteral("Easy"), 1);
    EXPECT_TRUE(calls.isEmpty());
    // Still the tab chosen in SetUp: the fixture's controller exists, but navigation cannot reach
    // it until it is published.
    EXPECT_EQ(tabs.selectedTabViewItemIndex(), 1);

    // The tab controller alone: the tab changes, no screen is told.
    QXData::shared().tabViewController = &tabs;
    navigation::showClassMenu(QStringLiteral("Easy"));
    EXPECT_EQ(tabs.selectedTabViewItemIndex(), 0);
    navigation::showModeMenu();
    EXPECT_EQ(tabs.selectedTabViewItemIndex(), 2);
    EXPECT_TRUE(calls.isEmpty());
}
