/*
 * Checks a tab controller whose tabs can be given either as a ready controller or as a function
 * that makes one later. The logging screens write "make", "load" and "appear" entries into a
 * shared list, so the tests can compare the exact order of these steps. A maker runs when its tab
 * is selected or when the pending controllers are made, whichever comes first, and only once.
 * Until then the tab keeps its index but has a null controller.
 */
#include "kit/TabViewController.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStackedWidget>
#include <QStringList>

using namespace wm;

namespace {

// A screen that logs its steps, under its name, into a shared list.
class LoggingScreen : public ViewController {
public:
    // Logging from the constructor shows exactly when a maker ran.
    LoggingScreen(QString name, QStringList& log) : name_(std::move(name)), log_(log)
    {
        log_.append(QStringLiteral("make ") + name_);
    }

protected:
    void viewDidLoad() override { log_.append(QStringLiteral("load ") + name_); }
    void viewWillAppear() override { log_.append(QStringLiteral("appear ") + name_); }

private:
    QString name_;
    // Only a reference, so the list has to outlive the screen.
    QStringList& log_;
};

class TabsWithLaterScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        tabs.addChildViewController([this] { return new LoggingScreen(QStringLiteral("a"), log); });
        tabs.addChildViewController([this] { return new LoggingScreen(QStringLiteral("b"), log); });
        shown = new LoggingScreen(QStringLiteral("c"), log);
        tabs.addChildViewController(shown);
        // Selecting the ready-made third tab keeps the first two makers from running during
        // set-up.
        tabs.setSelectedTabViewItemIndex(2);
        tabs.resize(300, 200);
        tabs.show();
        // Drops the entries of the third screen's own start, so the tests see only what they
        // cause.
        log.clear();
    }

    // Declared before the tabs and therefore destroyed after them, because the screens refer to
    // it.
    QStringList log;
    TabViewController tabs;
    LoggingScreen* shown = nullptr;
};

}  // namespace

TEST_F(TabsWithLaterScreens, ATabGivenAsAMakerHasNoControllerUntilAskedFor)
{
    // Tabs not yet made appear as null entries instead of being left out, so positions in this
    // list match tab indexes.
    const QList<ViewController*> children = tabs.childViewControllers();
    ASSERT_EQ(children.size(), 3);
    EXPECT_EQ(children[0], nullptr);
    EXPECT_EQ(children[1], nullptr);
    EXPECT_EQ(children[2], shown);
    EXPECT_EQ(tabs.count(), 3);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(TabsWithLaterScreens, SelectingATabMakesItsControllerLoadedBeforeItAppears)
{
    // The spies record only what is emitted after they are attached, so they come before the
    // selection.
    QSignalSpy made(&tabs, &TabViewController::childViewControllerMade);
    QSignalSpy changed(&tabs, &TabViewController::selectedTabChanged);
    tabs.setSelectedTabViewItemIndex(1);

    EXPECT_EQ(log, QStringList({"make b", "load b", "appear b"}));
    EXPECT_EQ(tabs.selectedTabViewItemIndex(), 1);
    ViewController* b = tabs.childViewControllers().at(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(tabs.tabView()->currentWidget(), b);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(shown->isVisible());
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0][0].toInt(), 1);
    EXPECT_EQ(made[0][1].value<ViewController*>(), b);
    // One change of tab is told, from the shown screen to the new one.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 1);

    // Made once: selecting it again makes nothing.
    tabs.setSelectedTabViewItemIndex(2);
    tabs.setSelectedTabViewItemIndex(1);
    EXPECT_EQ(tabs.childViewControllers().at(1), b);
    EXPECT_EQ(made.size(), 1);
    // Counts exact entries, so further "appear b" lines from selecting the tab again do not
    // matter.
    EXPECT_EQ(log.count(QStringLiteral("make b")), 1);
}

TEST_F(TabsWithLaterScreens, MakingThePendingControllersKeepsTheTabOnShowAndTheirOrder)
{
    QSignalSpy changed(&tabs, &TabViewController::selectedTabChanged);
    tabs.makePendingChildViewControllers();

    // Made in tab order and loaded at once, but with no "appear" entry, since neither tab is on
    // show.
    EXPECT_EQ(log, QStringList({"make a", "load a", "make b", "load b"}));
    EXPECT_EQ(tabs.selectedTabViewItemIndex(), 2);
    EXPECT_EQ(tabs.tabView()->currentWidget(), shown);
    EXPECT_TRUE(shown->isVisible());
    // A stacked widget shifts its current index when pages before it are inserted or removed; that
    // must not be reported as a change of tab.
    EXPECT_TRUE(changed.isEmpty());
    const QList<ViewController*> children = tabs.childViewControllers();
    ASSERT_EQ(children.size(), 3);
    EXPECT_NE(children[0], nullptr);
    EXPECT_NE(children[1], nullptr);
    EXPECT_FALSE(children[0]->isVisible());
    EXPECT_FALSE(children[1]->isVisible());

    tabs.makePendingChildViewControllers();
    // Four entries are the two makes and two loads from the first call; the second call finds
    // nothing pending.
    EXPECT_EQ(log.size(), 4);
}

TEST(TabViewController, AFirstTabGivenAsAMakerAndOnShowIsMadeInPlaceOfItsEmptyPage)
{
    // A stacked widget shows the first page it is given: here the empty page of a tab made later.
    QStringList log;
    TabViewController tabs;
    tabs.addChildViewController([&log] { return new LoggingScreen(QStringLiteral("a"), log); });
    tabs.addChildViewController(new LoggingScreen(QStringLiteral("b"), log));
    tabs.show();
    ASSERT_EQ(tabs.selectedTabViewItemIndex(), 0);

    tabs.makePendingChildViewControllers();
    ViewController* a = tabs.childViewControllers().at(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(tabs.selectedTabViewItemIndex(), 0);
    EXPECT_EQ(tabs.tabView()->currentWidget(), a);
    EXPECT_TRUE(a->isVisible());
    // The second screen comes first because it is constructed as an argument, while the first
    // waits for its maker. Only the first appears, as its tab is the one on show.
    EXPECT_EQ(log, QStringList({"make b", "load b", "make a", "load a", "appear a"}));
}
