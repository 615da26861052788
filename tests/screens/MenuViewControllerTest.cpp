#include "ConsoleCapture.h"
#include "NullScreens.h"
#include "ScreensTestSupport.h"

#include <audio/SoundSystem.h>
#include <controls/AttributedString.h>
#include <controls/ProgressBar.h>
#include <controls/colorButton.h>
#include <kit/TabViewController.h>
#include <screens/LevelView.h>
#include <screens/MenuViewController.h>
#include <screens/TileButton.h>
#include <state/DataCollection.h>
#include <state/QXData.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QStackedWidget>
#include <QTest>

using namespace wm;

namespace {

// The test screen as the welcome scene sees it: it records how it was started.
class RecordingTestScreen : public NullTestScreen {
public:
    struct Start {
        QString name;
        qint64 numberOfClass;
        StateApp state;
        int tab;
    };
    std::vector<Start> starts;

    void startTest(const QString& name, qint64 numberOfClass) override
    {
        const QXData& data = QXData::shared();
        starts.push_back({name, numberOfClass, data.stateApp(),
                          data.tabViewController ? data.tabViewController->selectedTabViewItemIndex() : -1});
    }
};

class ModeMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        screenstest::freshStore();
        for (int i = 0; i < 3; ++i)
            tabs.addChildViewController(new ViewController);
        tabs.setSelectedTabViewItemIndex(2);
        QXData::shared().tabViewController = &tabs;
        QXData::shared().levelsTestViewController = &testScreen;
        menu.loadView();
        for (LevelView* tile : {menu.easyLevel, menu.mediumLevel, menu.hardLevel})
            tile->progressLevel->setTimerService(clock);
    }
    void TearDown() override
    {
        QXData::shared().tabViewController = nullptr;
        QXData::shared().levelsTestViewController = nullptr;
    }

    // Whether the tap player existed when the toolbar was first asked to follow the state.
    void watchTapBeforeToolbar()
    {
        toolbarLog = std::make_unique<screenstest::NotificationLog>(
            QStringList{QStringLiteral("updateIconToolbar")}, [this](const QString&) {
                if (tapBeforeToolbar < 0)
                    tapBeforeToolbar = SoundSystem::GetSoundPlayer(QStringLiteral("tap")) ? 1 : 0;
            });
    }

    std::shared_ptr<FakeAudioBackend> backend = FakeAudioBackend::install();
    platform::VirtualTimerService clock;
    TabViewController tabs;
    RecordingTestScreen testScreen;
    MenuViewController menu;
    std::unique_ptr<screenstest::NotificationLog> toolbarLog;
    int tapBeforeToolbar = -1;
};

TEST_F(ModeMenu, WelcomeButtonsCarryTheirShadowedTitles)
{
    const QString font = QStringLiteral("BebasNeue Regular");
    EXPECT_EQ(menu.startFirstTest->attributedTitle(),
              AttributedString::getAttributedStringShadow(QStringLiteral("Begin Test"), font, 20, Qt::white));
    EXPECT_EQ(menu.skipBtn->attributedTitle(),
              AttributedString::getAttributedStringShadow(QStringLiteral(" Skip"), font, 20, Qt::white));
    EXPECT_EQ(menu.easyLevel->levelNameLabel->text(), QStringLiteral("Easy"));
    EXPECT_EQ(menu.hardLevel->levelNameLabel->text(), QStringLiteral("Hard"));
}

TEST(ModeMenuMaking, TheWelcomeButtonsAreMadeOnTheirPageWithoutAConsoleLine)
{
    testsupport::ConsoleCapture console;
    MenuViewController made;
    EXPECT_EQ(console.lines(), QStringList());
    QWidget* page = made.tabView()->widget(0);
    EXPECT_EQ(made.startFirstTest->parentWidget(), page);
    EXPECT_EQ(made.skipBtn->parentWidget(), page);
    EXPECT_EQ(made.startFirstTest->window(), &made);
}

TEST_F(ModeMenu, StartScenePicksThePageByTheWelcomeFlagAndTheModeMenuIsItsState)
{
    // The welcome scene is the state at launch; the mode menu shown in its place is the mode menu's state,
    // as after Skip, so that the toolbar offers its row.
    struct Row {
        bool welcome;
        int page;
        StateApp state;
        QStringList posted;
    };
    const Row rows[] = {{true, 0, StateApp::firstScene, {}},
                        {false, 1, StateApp::menu, {QStringLiteral("updateIconToolbar")}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.welcome);
        screenstest::NotificationLog log(
            {QStringLiteral("updateIconToolbar"), QStringLiteral("selectLevel"), QStringLiteral("startTest")});
        DataCollection::instance().showWelcomeScrene = row.welcome;
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("startScene"));
        EXPECT_EQ(menu.tabView()->currentIndex(), row.page);
        EXPECT_EQ(QXData::shared().stateApp(), row.state);
        EXPECT_EQ(log.posted, row.posted);
    }
    EXPECT_TRUE(backend->opened.empty());
}

TEST_F(ModeMenu, StartSceneOnTheModeMenuShowsTheLoadedAverages)
{
    DataCollection::instance().levels[QStringLiteral("Easy")] = {100, 50, 0, 0, 0};
    DataCollection::instance().showWelcomeScrene = false;
    menu.startScene();
    EXPECT_EQ(menu.easyLevel->progressPercentLevel->text(), QStringLiteral("30 %"));
}

TEST_F(ModeMenu, SkipTapsShowsTheModeMenuAndRefreshesTheTiles)
{
    watchTapBeforeToolbar();
    DataCollection::instance().levels[QStringLiteral("Hard")] = {80, 74.6f, 0, 0, 0};
    QTest::mouseClick(menu.skipBtn, Qt::LeftButton);
    EXPECT_EQ(tapBeforeToolbar, 1);
    EXPECT_EQ(menu.tabView()->currentIndex(), 1);
    EXPECT_EQ(QXData::shared().stateApp(), StateApp::menu);
    EXPECT_EQ(menu.hardLevel->progressPercentLevel->text(), QStringLiteral("31 %"));
    EXPECT_EQ(screenstest::effectPlayersOpened(*backend, QStringLiteral("tap")), 1);
}

TEST_F(ModeMenu, BeginTestStartsThePlacementTestAfterTheStateAndTheTab)
{
    watchTapBeforeToolbar();
    QTest::mouseClick(menu.startFirstTest, Qt::LeftButton);
    EXPECT_EQ(tapBeforeToolbar, 1);
    ASSERT_EQ(testScreen.starts.size(), 1u);
    EXPECT_EQ(testScreen.starts[0].name, QStringLiteral("FirstTest"));
    EXPECT_EQ(testScreen.starts[0].numberOfClass, 0);
    EXPECT_EQ(testScreen.starts[0].state, StateApp::firstTest);
    EXPECT_EQ(testScreen.starts[0].tab, 1);
}

TEST_F(ModeMenu, ModeButtonsNameTheModeByTagBeforeSelectLevel)
{
    struct Row {
        const char* button;
        int tag;
        const char* levelName;
    };
    const Row rows[] = {
        {"easyLevelButton", 1, "Easy"},
        {"mediumLevelButton", 2, "Medium"},
        {"hardLevelButton", 3, "Hard"},
        {"mediumLevelButton", 7, "Hard"},  // an unknown tag keeps the mode chosen before
    };
    watchTapBeforeToolbar();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        auto* button = menu.findChild<TileButton*>(QString::fromLatin1(row.button));
        ASSERT_NE(button, nullptr);
        button->setTag(row.tag);
        QString modeInObserver;
        StateApp stateInObserver = StateApp::firstScene;
        screenstest::NotificationLog log({QStringLiteral("selectLevel")}, [&](const QString&) {
            modeInObserver = QXData::shared().levelName;
            stateInObserver = QXData::shared().stateApp();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(log.posted, QStringList{QStringLiteral("selectLevel")});
        EXPECT_EQ(modeInObserver, QString::fromLatin1(row.levelName));
        EXPECT_EQ(stateInObserver, StateApp::menuClass);
    }
    EXPECT_EQ(tapBeforeToolbar, 1);
    EXPECT_EQ(screenstest::effectPlayersOpened(*backend, QStringLiteral("tap")), 4);
}

TEST_F(ModeMenu, KeyboardWalksEachSceneFromItsFirstButton)
{
    menu.resize(1000, 548);
    menu.show();
    QApplication::setActiveWindow(&menu);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    EXPECT_TRUE(menu.startFirstTest->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(menu.skipBtn->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(menu.tabView()->currentIndex(), 1);
    EXPECT_TRUE(menu.easyLevel->button()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(menu.mediumLevel->button()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(menu.hardLevel->button()->hasFocus());
    screenstest::NotificationLog log({QStringLiteral("selectLevel")});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(QXData::shared().levelName, QStringLiteral("Hard"));
    EXPECT_EQ(log.posted.size(), 1);
}

TEST_F(ModeMenu, LeavingTheModeMenuLetsRunningBarsStandAtTheirValues)
{
    DataCollection::instance().levels[QStringLiteral("Easy")] = {100, 50, 0, 0, 0};
    menu.show();
    menu.skipAction(nullptr);
    ASSERT_TRUE(menu.easyLevel->progressLevel->hasTimer());
    menu.tabView()->setCurrentIndex(0);
    EXPECT_EQ(clock.pendingCount(), 0);
    EXPECT_DOUBLE_EQ(menu.easyLevel->progressLevel->percent(), 30.0);
}

}  // namespace
