// The promo binding against Brevalo itself: a splash screen forced on the shown main window pauses the
// music and switches the toolbar and the Test menu off until its close button is clicked.
#include "ToolbarTestSupport.h"

#include "LoopbackHttpServer.h"
#include "audio/MusicSystem.h"
#include "controls/CellButton.h"
#include "controls/toolbarButton.h"
#include "shell/AppDelegate.h"
#include "shell/MainWindow.h"
#include "shell/ShellServices.h"
#include "state/QXData.h"

#include <brevalo/Brevalo.h>
#include <platform/NotificationCenter.h>
#include <platform/UserDefaults.h>
#include <platform/WindowNotifications.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMenu>
#include <QTest>
#include <QThreadPool>

using namespace wm;

namespace {

class PromoRealLibrary : public ShellWindowTest {
protected:
    std::unique_ptr<WindowController> makeController(ToolbarStoryboard& board) override
    {
        // Brevalo itself, its catalogue on the loopback interface, and no wait before the first show.
        ShellServices::reset();
        platform::UserDefaults::SetString(catalogue.url().toString(), QStringLiteral("BrevaloCatalogueURL"));
        platform::UserDefaults::SetString(catalogue.url().toString(), QStringLiteral("BrevaloLookupURL"));
        Brevalo::setSplashScreenDelay(0);
        return std::make_unique<WindowController>(&delegate, board);
    }

    void TearDown() override
    {
        // Brevalo looks the default video's store name up on a pooled thread through this thread's event
        // loop; let it finish while the catalogue still answers, or the process would wait for it at exit.
        EXPECT_TRUE(QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
        ShellWindowTest::TearDown();
        FakeServices::install();
    }

    [[nodiscard]] QList<QWidget*> sevenButtons() const
    {
        QList<QWidget*> buttons{controller->easyLevelBtn, controller->mediumLevelBtn, controller->hardLevelBtn};
        for (const auto& button : controller->btnArray)
            buttons.append(button);
        return buttons;
    }

    void expectSplashState(bool on)
    {
        EXPECT_EQ(Brevalo::isShowSplashScreen(), on);
        const QList<QWidget*> buttons = sevenButtons();
        ASSERT_EQ(buttons.size(), 7);
        for (QWidget* button : buttons) {
            ASSERT_NE(button, nullptr);
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_EQ(button->isEnabled(), !on);
        }
        EXPECT_EQ(delegate.splashIsNotShown, !on);
    }

    [[nodiscard]] int validItems() const
    {
        int valid = 0;
        for (QAction* action : testMenu()->actions())
            valid += controller->validateMenuItem(action) ? 1 : 0;
        return valid;
    }

    // Forces a show on the focused window; true once it is on.
    bool forceSplash()
    {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return false;
        Brevalo::forceShow();
        return QTest::qWaitFor([] { return Brevalo::isShowSplashScreen(); }, 5000);
    }

    void clickClose()
    {
        auto* close = window->findChild<QAbstractButton*>(QStringLiteral("closeButton"));
        ASSERT_NE(close, nullptr);
        close->click();
    }

    LoopbackHttpServer catalogue;
    AppDelegate delegate;
};

TEST_F(PromoRealLibrary, ASplashPausesTheMusicAndSwitchesTheToolbarAndMenuOffUntilItsClose)
{
    for (bool played : {true, false}) {
        SCOPED_TRACE(played ? "music playing" : "music paused");
        setState(StateApp::test);
        QXData::shared().levelName = QStringLiteral("Easy");
        MusicSystem::Play();
        if (!played)
            MusicSystem::Pause();
        testScreen()->answersOpen = true;
        ASSERT_GT(validItems(), 0);
        // Mode buttons are hidden in a test: they are switched all the same.
        ASSERT_FALSE(controller->easyLevelBtn->isVisible());
        expectSplashState(false);

        ASSERT_TRUE(forceSplash());
        EXPECT_FALSE(MusicSystem::inPlay());
        expectSplashState(true);
        EXPECT_EQ(validItems(), 0) << "all eight items are off";

        setState(StateApp::menuClass);
        controller->updateIconToolbar();
        expectSplashState(true);

        // Activation, restoring and reopening resume nothing while the splash is on.
        auto& center = platform::NotificationCenter::defaultCenter();
        center.post(QLatin1String(platform::NSApplicationDidBecomeActiveNotification));
        platform::postWindowNotification(platform::NSWindowDidDeminiaturizeNotification, window);
        delegate.applicationShouldHandleReopen(true);
        EXPECT_FALSE(MusicSystem::inPlay());
        expectSplashState(true);

        clickClose();
        EXPECT_EQ(MusicSystem::inPlay(), played);
        expectSplashState(false);
    }
}

}  // namespace
