/*
 * Checks how the window controller ties the promo library to the application, with a fake service
 * recording the library calls as text. Loading the window must register it, set the look of the
 * splash screen and post the constraint change in a fixed order. Splash notifications must stop
 * and restart the music and switch the toolbar, and toolbar rebuilds may ask for a show only when
 * the chosen mode has a result in its first class. The controller used here logs its music calls,
 * so their place in the sequence can be compared.
 */
#include "ToolbarTestSupport.h"

#include "controls/CellButton.h"
#include "controls/toolbarButton.h"
#include "shell/AppDelegate.h"
#include "shell/LayoutConstraint.h"
#include "shell/MainViewController.h"
#include "shell/MainWindow.h"
#include "state/DataCollection.h"
#include "state/QXData.h"

#include <brevalo/Brevalo.h>
#include <platform/Bundle.h>
#include <platform/NotificationCenter.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include <optional>

using namespace wm;

namespace {

// Logs the music calls instead of driving the music.
class MusicLoggingController : public WindowController {
public:
    using WindowController::WindowController;
    void musicOn() override { logEvent(QStringLiteral("musicOn")); }
    void musicOff() override { logEvent(QStringLiteral("musicOff")); }
};

// Hooks into the creation of the controller, the last moment at which a recorder can be attached
// before the window loads.
class PromoBinding : public ShellWindowTest {
protected:
    std::unique_ptr<WindowController> makeController(ToolbarStoryboard& board) override
    {
        // Drops anything recorded earlier, so the list begins with the calls of this controller.
        services->promoCalls.clear();
        // Heard before the window loads, so the load's own post is recorded in its place among the calls.
        platform::NotificationCenter::defaultCenter().addObserver(
            &constraintWatcher, QStringLiteral("updateConstraint"), [this](const platform::Notification& note) {
                // Flattens each entry to "key type key=value type value", so one string comparison
                // covers types as well as values. A bool key true with a bool value true gives
                // "bool true=bool true".
                QStringList entries;
                for (const auto& [key, value] : note.userInfo)
                    entries.append(QStringLiteral("%1 %2=%3 %4")
                                       .arg(QString::fromLatin1(key.typeName()), key.toString(),
                                            QString::fromLatin1(value.typeName()), value.toString()));
                services->promoCalls.append(QStringLiteral("post updateConstraint ") + entries.join(", "));
            });
        return std::make_unique<MusicLoggingController>(&delegate, board);
    }

    // The three mode buttons plus btnArray. Callers check for seven, so btnArray has to hold
    // exactly four.
    [[nodiscard]] QList<QWidget*> sevenButtons() const
    {
        QList<QWidget*> buttons{controller->easyLevelBtn, controller->mediumLevelBtn, controller->hardLevelBtn};
        for (const auto& button : controller->btnArray)
            buttons.append(button);
        return buttons;
    }

    // Checks the buttons and the delegate's flag together, since they must switch as one. A failed
    // ASSERT leaves just this helper, and the calling test goes on.
    void expectToolbarEnabled(bool enabled) const
    {
        const QList<QWidget*> buttons = sevenButtons();
        ASSERT_EQ(buttons.size(), 7);
        for (QWidget* button : buttons) {
            ASSERT_NE(button, nullptr);
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_EQ(button->isEnabled(), enabled);
        }
        EXPECT_EQ(delegate.splashIsNotShown, enabled);
    }

    AppDelegate delegate;
    // The identity under which the recording lambda is registered with the notification center; it
    // has no behaviour of its own.
    QObject constraintWatcher;
};

TEST_F(PromoBinding, LoadBannerRegistersTheWindowGivesTheLookAndLeavesRoomForTheBanner)
{
    // Read from the bundle, like the picture size below, so the expected list follows the
    // resources instead of repeating them.
    const QString appId = platform::Bundle::main().infoValue(QStringLiteral("WordmerePromoVideoAppID")).toString();
    EXPECT_FALSE(appId.isEmpty());
    const QImage picture(platform::Bundle::main().pathForImage(QStringLiteral("splashshit")));
    ASSERT_FALSE(picture.isNull());

    // Compared as a whole, order included: the window is registered first, the splash screen is
    // added before its look is set, and the constraint post closes the sequence.
    const QStringList expected{
        "addBannerForWindow mainWindow",
        "setDefaultVideoName Farrowlight 2 bannershit.mp4 | " + appId,
        "addSplashScreenToWindow mainWindow",
        QStringLiteral("setSplashScreenBackgroundImage %1x%2").arg(picture.width()).arg(picture.height()),
        "setSplashScreenHiddenBackgroundImageBeforeVideo true",
        "setSplashScreenHiddenIconAfterVideo true",
        "setSplashScreenBackgroundColor 50,49,56,255",
        "setSplashScreenTextColor 255,255,255,255",
        "setSplashScreenTopInset 52",
        "post updateConstraint bool true=bool true",
    };
    // The launch's rebuild runs before the load of the banner with no mode chosen: no splash request.
    EXPECT_EQ(services->promoCalls, expected);
    EXPECT_EQ(controller->window()->objectName(), "mainWindow");

    MainViewController* content = controller->contentViewController();
    ASSERT_NE(content, nullptr);
    ASSERT_NE(content->bottomConstraint, nullptr);
    // The effect of that post: the content keeps 100 free at the bottom for the banner.
    EXPECT_EQ(content->bottomConstraint->constant(), 100);

    // A second load of the same window changes nothing.
    services->promoCalls.clear();
    controller->windowDidLoad();
    EXPECT_TRUE(services->promoCalls.isEmpty());
}

TEST_F(PromoBinding, SplashPausesTheMusicAndDisablesTheWholeToolbarUntilItCloses)
{
    setState(StateApp::firstScene);
    // The mode buttons are hidden outside the class menu; they are switched all the same.
    ASSERT_FALSE(controller->easyLevelBtn->isVisible());
    expectToolbarEnabled(true);

    eventLog().clear();
    // The library is not involved; posting its notification by hand is enough, and the handlers
    // have run by the time post() returns.
    platform::NotificationCenter::defaultCenter().post(QLatin1String(ZAVsplashScreenDidShow));
    ASSERT_FALSE(eventLog().isEmpty());
    // Whatever else the splash causes to be logged, stopping the music must come first.
    EXPECT_EQ(eventLog().first(), "musicOff");
    expectToolbarEnabled(false);

    // Rebuilds while the splash screen is on leave the buttons disabled.
    QXData::shared().levelName = QStringLiteral("Easy");
    setState(StateApp::menuClass);
    controller->updateIconToolbar();
    expectToolbarEnabled(false);

    eventLog().clear();
    platform::NotificationCenter::defaultCenter().post(QLatin1String(ZAVsplashScreenDidClose));
    ASSERT_FALSE(eventLog().isEmpty());
    EXPECT_EQ(eventLog().first(), "musicOn");
    // The buttons come back although the toolbar was rebuilt in another state while they were off.
    expectToolbarEnabled(true);
}

TEST_F(PromoBinding, ShowBannerAsksOnlyOnceClassOneOfTheModeHasAResult)
{
    struct Row {
        const char* name;
        QString levelName;
        // The mode's stored percentages; none means the mode is not stored at all.
        std::optional<QList<float>> results;
        // Show requests expected from one updateIconToolbar() call: 0 or 1.
        qsizetype requestsPerRebuild;
    };
    // The first two rows have a stored 50 and still expect none, so the name counts as well as the
    // result. With 0 in class 1, four results of 80 do not help, while 0.5 is enough. Three
    // results of 50 expect none either, so an incomplete list is refused, not just an empty one.
    const std::vector<Row> rows{
        {"no mode", "", QList<float>{50, 0, 0, 0, 0}, 0},
        {"placement test", "FirstTest", QList<float>{50, 0, 0, 0, 0}, 0},
        {"Easy, class 1 at 0", "Easy", QList<float>{0, 80, 80, 80, 80}, 0},
        {"Easy, class 1 above 0", "Easy", QList<float>{0.5f, 0, 0, 0, 0}, 1},
        {"Hard, class 1 at 100", "Hard", QList<float>{100, 100, 100, 100, 100}, 1},
        {"a name with no results", "Unknown", std::nullopt, 0},
        {"a mode with three results", "Medium", QList<float>{50, 50, 50}, 0},
        {"a mode with no results", "Medium", QList<float>{}, 0},
    };
    auto& levels = DataCollection::instance().levels;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what an earlier row stored under the same name. With nullopt nothing is put back,
        // which makes the mode truly absent.
        levels.remove(row.levelName);
        if (row.results)
            levels.insert(row.levelName, *row.results);
        QXData::shared().levelName = row.levelName;
        services->promoCalls.clear();
        controller->updateIconToolbar();
        controller->updateIconToolbar();
        // Two rebuilds must give two requests where one is due, so the controller asks anew each
        // time and does not remember having asked.
        EXPECT_EQ(services->promoCalls.count("show"), 2 * row.requestsPerRebuild);
        // Equal counts mean that a rebuild makes no promo call other than "show".
        EXPECT_EQ(services->promoCalls.size(), services->promoCalls.count("show"));
        // Asking about an unknown mode must not add it to the levels as a side effect.
        EXPECT_EQ(levels.contains("Unknown"), false);
    }
}

TEST_F(PromoBinding, ShowBannerStopsAskingAfterTheModeIsReset)
{
    auto& levels = DataCollection::instance().levels;
    // A first result of 90 makes the rebuild ask, which gives the reset something to switch off.
    levels.insert(QStringLiteral("Easy"), QList<float>{90, 0, 0, 0, 0});
    QXData::shared().levelName = QStringLiteral("Easy");
    services->promoCalls.clear();
    controller->updateIconToolbar();
    EXPECT_EQ(services->promoCalls, QStringList{"show"});

    controller->setResetLevel();
    QMessageBox* sheet = window->findChild<QMessageBox*>();
    ASSERT_NE(sheet, nullptr);
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* button : sheet->buttons()) {
        if (button->text() == "OK")
            ok = button;
    }
    ASSERT_NE(ok, nullptr);
    ok->click();
    // The fallback -1 separates a class reset to 0 from a mode or class that is missing.
    ASSERT_EQ(levels.value("Easy").value(0, -1), 0.0f);

    services->promoCalls.clear();
    // The mode name is still Easy, so the lack of a request comes from the zeroed result alone.
    controller->updateIconToolbar();
    EXPECT_TRUE(services->promoCalls.isEmpty());
}

}  // namespace
