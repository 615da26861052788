/*
 * Checks the order of the launch steps and the frame of the window they build. The fakes, the
 * overriding controller and storyboard and an event filter write to one shared log, so a launch
 * can be compared as a single list of entries. The frame tests call windowDidLoad() alone and look
 * at the widgets, some after changing the window through the storyboard's adjustWindow hook. The
 * last two tests cover a launch held until the first frame, and one with the program's own screens
 * and a click on a toolbar button.
 */
#include "ShellTestSupport.h"

#include "audio/MusicSystem.h"
#include "audio/SoundSystem.h"
#include "controls/CellButton.h"
#include "controls/HeaderVIew.h"
#include "controls/toolbarButton.h"
#include "kit/Navigation.h"
#include "kit/Screens.h"
#include "kit/TabViewController.h"
#include "shell/AppDelegate.h"
#include "shell/Launch.h"
#include "shell/MainViewController.h"
#include "shell/MainWindow.h"
#include "shell/Storyboard.h"
#include "shell/WindowController.h"
#include "state/DataCollection.h"
#include "state/QXData.h"

#include <platform/Defaults.h>
#include <platform/FirstFrame.h>
#include <platform/KeyedArchive.h>
#include <platform/NotificationCenter.h>
#include <platform/WindowNotifications.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTest>

using namespace wm;

namespace {

const char* const kObservedNames[] = {
    "updateIconToolbar",
    platform::NSWindowDidDeminiaturizeNotification,
    platform::NSApplicationDidBecomeActiveNotification,
    platform::NSWindowDidMiniaturizeNotification,
    platform::NSApplicationDidResignActiveNotification,
};

// Counts names, not observers: several observers on one name still add 1. The result runs from 0
// to 5, and 5 means that all the names are observed.
int observedNamesWithObservers()
{
    int count = 0;
    for (const char* name : kObservedNames)
        count += platform::NotificationCenter::defaultCenter().observerCount(name) > 0 ? 1 : 0;
    return count;
}

// Each override logs before it calls the base class, so the entry shows the state at the moment of
// the call.
class LoggingWindowController : public WindowController {
public:
    using WindowController::WindowController;

    void maximazeView(QWidget* view, QWidget* inMainView) override
    {
        // The null check keeps two missing views from comparing equal and passing for installed
        // content.
        const bool installed = window()->contentView() && window()->contentView() == contentViewController();
        logEvent(QStringLiteral("header pinned; content installed %1").arg(installed));
        WindowController::maximazeView(view, inMainView);
    }
    void updateIconToolbar() override
    {
        logEvent(QStringLiteral("toolbar rebuilt; store loaded %1; observers %2")
                     .arg(DataCollection::instance().isLoaded())
                     .arg(observedNamesWithObservers()));
        WindowController::updateIconToolbar();
    }
    void cleenBackgraund() override
    {
        logEvent("cleenBackgraund");
        WindowController::cleenBackgraund();
    }
};

// Logs when the content controller is made, with what the window controller had done by then.
class LaunchStoryboard : public RecordingStoryboard {
public:
    // Has to be set before the content is made, because makeClassMenu() reads the window
    // controller through it.
    AppDelegate* delegate = nullptr;

protected:
    ViewController* makeClassMenu() override
    {
        WindowController* controller = delegate->windowController;
        // Lightness runs from 0 to 255, so below 64 is about the darkest quarter. Without a linked
        // controller the result is false and the palette is not read.
        const bool dark = controller && controller->window()->palette().color(QPalette::Window).lightness() < 64;
        logEvent(QStringLiteral("content made; delegate linked %1; dark %2").arg(controller != nullptr).arg(dark));
        return RecordingStoryboard::makeClassMenu();
    }
};

class ShowLogger : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            logEvent("window shown");
        return QObject::eventFilter(watched, event);
    }
};

TEST(Launch, RunsTheWindowLoadThenTheEndOfLaunchingThenShows)
{
    auto backend = LoggingAudioBackend::install();
    FakeServices::install();
    QObject watcher;
    // Logs how many of the names are observed while the notification is delivered. The expected 0
    // here and 5 at the toolbar rebuild place the registration of the observers between these two
    // steps.
    platform::NotificationCenter::defaultCenter().addObserver(&watcher, "startScene", [](const auto&) {
        logEvent(QStringLiteral("startScene; observers %1").arg(observedNamesWithObservers()));
    });

    AppDelegate delegate;
    LaunchStoryboard storyboard;
    storyboard.delegate = &delegate;
    // Gives the buttons an image, so the null images found after the launch show that the launch
    // cleared them.
    storyboard.adjustWindow = [](MainWindow* window) {
        for (auto* button : window->findChildren<CellButton*>())
            button->setImage(QPixmap(8, 8));
    };
    LoggingWindowController controller(&delegate, storyboard);
    ShowLogger showLogger;
    controller.window()->installEventFilter(&showLogger);
    // Drops what building the controller logged, which leaves the entries of the launch alone.
    eventLog().clear();

    launchApplication(delegate, controller);

    // The first six entries come from the window's load: the content is in place before the header
    // is pinned, and the store is loaded before the toolbar is rebuilt. The music, the reporter
    // and the session follow at the end of launching. The window is shown last, when it is
    // complete.
    const QStringList expected = {
        "content made; delegate linked 1; dark 1",
        "header pinned; content installed 1",
        "startScene; observers 0",
        "startScene heard",
        "toolbar rebuilt; store loaded 1; observers 5",
        "cleenBackgraund",
        "play main.wav",
        "usage reporter started",
        "analytics session started",
        "window shown",
    };
    EXPECT_EQ(eventLog(), expected);
    EXPECT_EQ(delegate.windowController, &controller);
    for (const auto& button : {controller.easyLevelBtn, controller.mediumLevelBtn, controller.hardLevelBtn})
        EXPECT_TRUE(button->image().isNull()) << button->objectName().toStdString();
    EXPECT_TRUE(QTest::qWaitForWindowActive(controller.window()));

    // A first launch: the music at 50% of 0.3, the sounds at 50% of 1.0, from the first play.
    ASSERT_EQ(backend->opened.size(), 1u);
    EXPECT_TRUE(backend->opened[0]->playing);
    // front() is the first volume the player got, so a start at another volume that is corrected
    // later would fail.
    EXPECT_FLOAT_EQ(backend->opened[0]->volumes.front(), 0.15f);
    SoundSystem::Play("tap", "tap");
    ASSERT_EQ(backend->opened.size(), 2u);
    EXPECT_FLOAT_EQ(backend->opened[1]->volumes.front(), 0.5f);
}

TEST(WindowFrame, HoldsTheStripTheToolbarAndTheContent)
{
    LoggingAudioBackend::install();
    FakeServices::install();
    AppDelegate delegate;
    RecordingStoryboard storyboard;
    WindowController controller(&delegate, storyboard);
    controller.windowDidLoad();
    MainWindow* window = controller.window();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    EXPECT_EQ(window->windowTitle(), "Wordmere");
    // The menu bar takes no height from the screens: the strip, the content and the banner's room keep
    // 1000 × 700 under it.
    const QMenuBar* bar = window->menuBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_GT(bar->height(), 0);
    EXPECT_EQ(window->size(), QSize(1000, 700 + bar->height()));
    EXPECT_EQ(window->centralWidget()->geometry(), QRect(0, bar->height(), 1000, 700));
    // The strip takes 52 of the 700 pixels under the menu bar, which leaves 648 for the content
    // view.
    EXPECT_EQ(window->contentView()->height(), 700 - 52);
    // Equal limits fix the size, so the user cannot resize the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    auto* strip = window->findChild<QWidget*>("NSTitlebarContainerView");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(plainClassName(strip), "NSTitlebarContainerView");
    EXPECT_EQ(strip->parentWidget(), window->centralWidget());
    EXPECT_EQ(window->contentView()->parentWidget(), window->centralWidget());
    EXPECT_EQ(strip->height(), 52);
    EXPECT_EQ(strip->width(), 1000);
    EXPECT_GT(window->contentView()->y(), strip->y());

    const struct {
        const char* name;
        int tag;
    } modes[] = {{"easyLevelBtn", 1}, {"mediumLevelBtn", 2}, {"hardLevelBtn", 3}};
    for (const auto& mode : modes) {
        auto* button = window->window()->findChild<CellButton*>(mode.name);
        ASSERT_NE(button, nullptr) << mode.name;
        EXPECT_EQ(button->tag(), mode.tag);
        EXPECT_EQ(button->parentWidget(), window->titlebarView());
    }
    ASSERT_EQ(controller.btnArray.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // Array positions start at 0 and the object names at 1, so btnArray[0] is "btn1".
        auto* button = window->findChild<toolbarButton*>(QStringLiteral("btn%1").arg(i + 1));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(controller.btnArray[i], button);
        EXPECT_EQ(button->parentWidget(), window->titlebarView());
    }

    auto* header = window->findChild<HeaderVIew*>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->color2(), QColor(72, 71, 79));
    EXPECT_EQ(header->color1(), QColor(36, 34, 47));
    EXPECT_EQ(header->geometry(), window->titlebarView()->rect());
}

TEST(WindowFrame, HeaderGoesBehindWhateverTheTitlebarViewHolds)
{
    LoggingAudioBackend::install();
    FakeServices::install();
    // An empty view, one child and several children: the header has to end up first in each case.
    for (int k : {0, 1, 3}) {
        SCOPED_TRACE(k);
        AppDelegate delegate;
        RecordingStoryboard storyboard;
        storyboard.adjustWindow = [k](MainWindow* window) {
            QWidget* titlebar = window->titlebarView();
            // Deleting a layout does not delete the widgets it arranged, so these go separately.
            // The search stops at direct children, because nested widgets are deleted with their
            // parents and would otherwise be deleted twice.
            delete titlebar->layout();
            qDeleteAll(titlebar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
            for (int i = 0; i < k; ++i)
                new QLabel(QStringLiteral("c%1").arg(i), titlebar);
        };
        WindowController controller(&delegate, storyboard);
        controller.windowDidLoad();
        // Qt keeps sibling widgets in stacking order, lowest first, so position 0 is behind the
        // rest. With k = 3 the list is the header, then c0, c1 and c2, four in all.
        const auto children = controller.window()->titlebarView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(children.size(), k + 1);
        EXPECT_NE(qobject_cast<HeaderVIew*>(children[0]), nullptr);
        for (int i = 0; i < k; ++i)
            EXPECT_EQ(qobject_cast<QLabel*>(children[i + 1])->text(), QStringLiteral("c%1").arg(i));
    }

    // The storyboard's own title-bar view: the seven buttons keep their order above the header.
    AppDelegate delegate;
    RecordingStoryboard storyboard;
    WindowController controller(&delegate, storyboard);
    controller.windowDidLoad();
    QStringList names;
    for (QWidget* child : controller.window()->titlebarView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        names.append(child->objectName());
    EXPECT_EQ(names, (QStringList{"HeaderVIew", "btn1", "btn2", "btn3", "btn4", "easyLevelBtn", "mediumLevelBtn",
                                  "hardLevelBtn"}));
}

TEST(WindowFrame, WithoutStripOrTitlebarViewNoHeaderAndTheLoadGoesOn)
{
    LoggingAudioBackend::install();
    FakeServices::install();
    // Deleting the strip takes the title-bar view inside it along, so titlebarView() is null in
    // both rows.
    const std::vector<std::pair<const char*, std::function<void(MainWindow*)>>> rows = {
        {"no strip", [](MainWindow* w) { delete w->findChild<QWidget*>("NSTitlebarContainerView"); }},
        {"empty strip", [](MainWindow* w) { delete w->titlebarView(); }},
    };
    for (const auto& [name, adjust] : rows) {
        SCOPED_TRACE(name);
        AppDelegate delegate;
        RecordingStoryboard storyboard;
        storyboard.adjustWindow = adjust;
        LoggingWindowController controller(&delegate, storyboard);
        eventLog().clear();
        controller.windowDidLoad();
        EXPECT_EQ(controller.window()->findChild<HeaderVIew*>(), nullptr);
        EXPECT_EQ(controller.window()->titlebarView(), nullptr);
        // There is no "header pinned" entry: that step is skipped, and the ones after it run as
        // usual.
        EXPECT_EQ(eventLog(),
                  (QStringList{"startScene heard", "toolbar rebuilt; store loaded 1; observers 5", "cleenBackgraund"}));
    }
}

}  // namespace

TEST(Launch, HeldForTheFirstFrameTheReporterAndTheAnalyticsSessionStartInTheirOrderOnceTheWindowHasPainted)
{
    auto backend = LoggingAudioBackend::install();
    FakeServices::install();
    // Held before the launch, so the launch finds the hold in place and puts off the reporter and
    // the session.
    platform::FirstFrame::hold();
    AppDelegate delegate;
    RecordingStoryboard storyboard;
    WindowController controller(&delegate, storyboard);
    ShowLogger showLogger;
    controller.window()->installEventFilter(&showLogger);
    eventLog().clear();

    launchApplication(delegate, controller);
    // The controller and storyboard here are not the logging ones, so the header, toolbar and
    // content leave no entries.
    EXPECT_EQ(eventLog(), (QStringList{"startScene heard", "play main.wav", "window shown"}))
        << "nothing of the analytics before the first frame";

    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
    ASSERT_TRUE(QTest::qWaitFor([] { return eventLog().contains("analytics session started"); }, 2000));
    // Comparing the whole log again shows the order of the two late entries, and that the window
    // was not shown a second time.
    EXPECT_EQ(eventLog(), (QStringList{"startScene heard", "play main.wav", "window shown", "usage reporter started",
                                       "analytics session started"}));
}

TEST(Launch, WithoutTheWelcomeSceneTheModeMenuHasItsToolbarRowAndTestStartsThePlacementTest)
{
    LoggingAudioBackend::install();
    FakeServices::install();
    // Stored before the launch, which loads it, and as an archived value rather than a bare
    // boolean.
    platform::Defaults::standard().set(QStringLiteral("showWelcomeScrene"),
                                       platform::KeyedArchive::encode(QVariant(false)));

    // The program's own screens.
    AppDelegate delegate;
    Storyboard storyboard;
    WindowController controller(&delegate, storyboard);
    launchApplication(delegate, controller);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
    auto& data = QXData::shared();
    // The screens are published in a later turn, so both pointers are awaited before they are
    // used.
    ASSERT_TRUE(QTest::qWaitFor([&data] { return data.menuViewController && data.levelsTestViewController; }));

    EXPECT_EQ(data.stateApp(), StateApp::menu);
    EXPECT_EQ(data.tabViewController->selectedTabViewItemIndex(), int(ContentTab::modeMenu));
    EXPECT_EQ(data.menuViewController->tabView()->currentIndex(), int(ModeMenuPage::modeMenu));
    const struct {
        // No value means a hidden button without text. A null QString is still a value, so the
        // first button is visible though it carries no text. The last two rows are hidden and have
        // an empty action.
        std::optional<QString> text;
        QByteArray action;
    } row[] = {{QString(), "setPreferences"}, {QStringLiteral("TEST"), "setFirstTest"}, {}, {}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        toolbarButton* button = controller.btnArray.at(i);
        EXPECT_EQ(button->text(), row[i].text);
        EXPECT_EQ(button->isVisible(), row[i].text.has_value());
        EXPECT_EQ(controller.actionOf(button), row[i].action);
    }

    // The click runs the button's own action, so the checks follow the whole path from the toolbar
    // to the test screen: the state, the tab, the shared level name and the screen's own level
    // name have to agree. The placement test uses class number 0.
    QTest::mouseClick(controller.btn2, Qt::LeftButton);
    EXPECT_EQ(data.stateApp(), StateApp::firstTest);
    EXPECT_EQ(data.tabViewController->selectedTabViewItemIndex(), int(ContentTab::test));
    EXPECT_EQ(data.levelName, data.firstTestID);
    EXPECT_EQ(data.levelsTestViewController->levelName(), data.firstTestID);
    EXPECT_EQ(data.levelsTestViewController->numberClass(), 0);
}
