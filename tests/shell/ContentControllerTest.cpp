/*
 * Checks how the content controller publishes its tab controller and three screens in the shared
 * QXData, and how it turns notifications into tab changes, calls on the screens and toolbar posts.
 * The tab controller is there at once while the screens follow a turn of the event loop later, so
 * tests read QXData before and after runNextTurn(). The order of effects is read from a shared
 * event log, cleared just before the action under test. Destroying the controller has to undo both
 * the published pointers and the observers.
 */
#include "ShellTestSupport.h"

#include "kit/Navigation.h"
#include "kit/TabViewController.h"
#include "shell/LayoutConstraint.h"
#include "shell/MainViewController.h"
#include "state/QXData.h"

#include <platform/FirstFrame.h>
#include <platform/NotificationCenter.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLayout>
#include <QTest>

#include <memory>

using namespace wm;

namespace {

// Delivers the events queued so far without waiting for timers or the window system, so a test
// decides when the queued publication of the screens happens.
void runNextTurn()
{
    QCoreApplication::sendPostedEvents();
}

class ContentController : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = LoggingAudioBackend::install();
        FakeServices::install();
        content.reset(qobject_cast<MainViewController*>(storyboard.instantiateController("ContentVCMF")));
        ASSERT_TRUE(content);
        content->loadView();
        runNextTurn();
        tabs = QXData::shared().tabViewController;
        QObject::connect(tabs, &TabViewController::selectedTabChanged,
                         [](int index) { logEvent(QStringLiteral("tab %1").arg(index)); });
        logToolbarPosts(&watcher);
        // Cleared last, which drops what the set-up itself logged.
        eventLog().clear();
    }

    // The observers have run by the time this returns, so the tests read the log right after it.
    static void post(const QString& name, const platform::UserInfo& info = {})
    {
        platform::NotificationCenter::defaultCenter().post(name, info);
    }

    std::shared_ptr<LoggingAudioBackend> backend;
    RecordingStoryboard storyboard;
    // Owned by the test although the storyboard made it. The tab controller is its child, so tabs
    // must not be used once content is reset.
    std::unique_ptr<MainViewController> content;
    TabViewController* tabs = nullptr;
    QObject watcher;
};

TEST(ContentControllerSegue, TabControllerAtOnceScreensAfterOneTurn)
{
    RecordingStoryboard storyboard;
    std::unique_ptr<ViewController> content(storyboard.instantiateController("ContentVCMF"));
    auto& data = QXData::shared();
    ASSERT_NE(data.tabViewController, nullptr);
    EXPECT_EQ(data.tabViewController->parentWidget(), content.get());
    EXPECT_EQ(data.classMenuViewController, nullptr);
    EXPECT_EQ(data.levelsTestViewController, nullptr);
    EXPECT_EQ(data.menuViewController, nullptr);
    EXPECT_EQ(data.tabViewController->selectedTabViewItemIndex(), 2);

    runNextTurn();
    const auto items = data.tabViewController->childViewControllers();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(data.classMenuViewController, dynamic_cast<ClassMenuScreen*>(items[0]));
    EXPECT_EQ(data.levelsTestViewController, dynamic_cast<TestScreen*>(items[1]));
    EXPECT_EQ(data.menuViewController, dynamic_cast<ModeMenuScreen*>(items[2]));
    // The comparisons above would also hold if both sides were null, so the pointers are checked
    // again by themselves.
    EXPECT_NE(data.classMenuViewController, nullptr);
    EXPECT_NE(data.levelsTestViewController, nullptr);
    EXPECT_NE(data.menuViewController, nullptr);
}

TEST(ContentControllerSegue, HeldForTheFirstFrameTheHiddenScreensAreMadeLaterAndPublishedAsTheyAreMade)
{
    // Has to come before the storyboard makes the content, since that is when the hidden screens
    // are made or put off.
    platform::FirstFrame::hold();
    RecordingStoryboard storyboard;
    std::unique_ptr<ViewController> content(storyboard.instantiateController("ContentVCMF"));
    auto& data = QXData::shared();
    TabViewController* tabs = data.tabViewController;
    ASSERT_NE(tabs, nullptr);
    const auto before = tabs->childViewControllers();
    ASSERT_EQ(before.size(), 3);
    EXPECT_EQ(before[0], nullptr) << "the class menu waits for the first frame";
    EXPECT_EQ(before[1], nullptr) << "the test screen waits for the first frame";
    EXPECT_NE(before[2], nullptr) << "the mode menu is on show";

    runNextTurn();
    EXPECT_EQ(data.menuViewController, dynamic_cast<ModeMenuScreen*>(before[2]));
    EXPECT_EQ(data.classMenuViewController, nullptr);
    EXPECT_EQ(data.levelsTestViewController, nullptr);

    // Asked for before the first frame, the class menu is made, published and told its mode at once.
    eventLog().clear();
    navigation::showClassMenu(QStringLiteral("Medium"));
    EXPECT_EQ(tabs->selectedTabViewItemIndex(), int(ContentTab::classMenu));
    ASSERT_NE(tabs->childViewControllers()[0], nullptr);
    EXPECT_EQ(data.classMenuViewController, dynamic_cast<ClassMenuScreen*>(tabs->childViewControllers()[0]));
    // No tab entry is expected, because this test does not connect the tab logger that the fixture
    // installs.
    EXPECT_EQ(eventLog(), QStringList({"setMenuLevel Medium"}));
    EXPECT_EQ(data.levelsTestViewController, nullptr);

    // The first frame of any window makes the rest.
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([] { return !platform::FirstFrame::isHeld(); }, 2000));
    ASSERT_NE(tabs->childViewControllers()[1], nullptr);
    EXPECT_EQ(data.levelsTestViewController, dynamic_cast<TestScreen*>(tabs->childViewControllers()[1]));
    // Making the test screen late must not pull the selection away from the tab already chosen.
    EXPECT_EQ(tabs->selectedTabViewItemIndex(), int(ContentTab::classMenu));
}

TEST(ContentControllerSegue, AnotherIdentifierChangesNothing)
{
    MainViewController content;
    TabViewController tabs;
    // An ordinary other name, a null string and a name spelt like the QXData field: none of them
    // may publish the tab controller.
    for (const QString& identifier : {QString("Preferences"), QString(), QString("tabViewController")}) {
        SCOPED_TRACE(identifier.toStdString());
        content.prepare(StoryboardSegue{identifier, &tabs}, nullptr);
        runNextTurn();
        EXPECT_EQ(QXData::shared().tabViewController, nullptr);
        EXPECT_EQ(QXData::shared().menuViewController, nullptr);
    }
}

TEST(ContentControllerSegue, DestroyedBeforeTheNextTurnPublishesNoScreens)
{
    RecordingStoryboard storyboard;
    // The publication of the screens is queued, and the controller is gone before it can run. The
    // tab pointer, which was set at once, has to be taken back too.
    delete storyboard.instantiateController("ContentVCMF");
    runNextTurn();
    auto& data = QXData::shared();
    EXPECT_EQ(data.tabViewController, nullptr);
    EXPECT_EQ(data.classMenuViewController, nullptr);
    EXPECT_EQ(data.levelsTestViewController, nullptr);
    EXPECT_EQ(data.menuViewController, nullptr);
}

TEST_F(ContentController, RoutesEachNotificationInItsOrder)
{
    struct Row {
        const char* notification;
        QString levelName;
        QString recommendLevel;
        qint64 numberOfClass;
        QStringList expected;
        QString finalLevelName;
        int finalTab;
    };
    // In the second row the recommended level replaces "FirstTest" before the class menu is told,
    // hence "setMenuLevel Hard". The toolbar post comes before the tab change for the class menu
    // but after it for a test, twice for "Easy" class 3 and once for "FirstTest".
    const std::vector<Row> rows = {
        {"selectLevel", "Medium", "", 0, {"toolbar menuClass", "tab 0", "setMenuLevel Medium"}, "Medium", 0},
        {"setRecommendLevel", "FirstTest", "Hard", 0, {"toolbar menuClass", "tab 0", "setMenuLevel Hard"}, "Hard", 0},
        {"startTest",
         "Easy",
         "",
         3,
         {"play tap.wav", "tab 1", "startTest Easy 3", "toolbar test", "toolbar test"},
         "Easy",
         1},
        {"startTest",
         "FirstTest",
         "",
         0,
         {"play tap.wav", "tab 1", "startTest FirstTest 0", "toolbar test"},
         "FirstTest",
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.notification);
        auto& data = QXData::shared();
        // Starting from tab 2 makes each row cause a tab change that gets logged. It is done
        // before the log is cleared, so this step itself is not in it.
        tabs->setSelectedTabViewItemIndex(2);
        data.levelName = row.levelName;
        data.recommendLevel = row.recommendLevel;
        data.numberOfClass = row.numberOfClass;
        eventLog().clear();
        post(row.notification);
        EXPECT_EQ(eventLog(), row.expected);
        EXPECT_EQ(data.levelName, row.finalLevelName);
        EXPECT_EQ(tabs->selectedTabViewItemIndex(), row.finalTab);
        EXPECT_EQ(stateName(), row.finalTab == 0 ? "menuClass" : "test");
    }
}

TEST_F(ContentController, UpdateConstraintTakesTheFlagFromTheFirstKey)
{
    struct Row {
        const char* name;
        platform::UserInfo info;
        double expected;
    };
    const double initial = content->bottomConstraint->constant();
    // The rows share one controller, so each starts from the constant the row before left: 10 at
    // first, 100 after "true", 10 again after "false". The rows without a boolean key start and
    // end at 100, so a key of 0 or "false" is not taken for false. The last row goes from 10 to
    // 100 although its value is false.
    const std::vector<Row> rows = {
        {"true", {{QVariant(true), QVariant(true)}}, 100},
        {"true again", {{QVariant(true), QVariant(true)}}, 100},
        {"no entry", {}, 100},
        {"a number key", {{QVariant(0), QVariant(false)}}, 100},
        {"a text key", {{QVariant("false"), QVariant(false)}}, 100},
        {"false", {{QVariant(false), QVariant(false)}}, 10},
        {"false again", {{QVariant(false), QVariant(false)}}, 10},
        {"key decides, not value", {{QVariant(true), QVariant(false)}}, 100},
    };
    EXPECT_EQ(initial, 10);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        post("updateConstraint", row.info);
        EXPECT_EQ(content->bottomConstraint->constant(), row.expected);
        // The constraint takes effect as the layout's bottom margin, in whole pixels.
        EXPECT_EQ(content->layout()->contentsMargins().bottom(), int(row.expected));
    }
}

TEST_F(ContentController, DestroyedControllerStopsObservingAndClearsItsReferences)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // Exactly one observer for a name: a double registration would handle each notification twice.
    for (const char* name : {"selectLevel", "startTest", "setRecommendLevel", "updateConstraint"})
        EXPECT_EQ(center.observerCount(name), 1) << name;
    content.reset();
    for (const char* name : {"selectLevel", "startTest", "setRecommendLevel", "updateConstraint"})
        EXPECT_EQ(center.observerCount(name), 0) << name;
    auto& data = QXData::shared();
    EXPECT_EQ(data.tabViewController, nullptr);
    EXPECT_EQ(data.classMenuViewController, nullptr);
    EXPECT_EQ(data.levelsTestViewController, nullptr);
    EXPECT_EQ(data.menuViewController, nullptr);
    // The fixture's watcher still logs toolbar posts, so an empty log shows that no handler ran.
    eventLog().clear();
    data.levelName = "Easy";
    post("selectLevel");
    post("startTest");
    EXPECT_TRUE(eventLog().isEmpty()) << eventLog().join(", ").toStdString();
}

}  // namespace
