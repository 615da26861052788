/*
 * Runs the main window: it keeps the toolbar, music, splash screen and Test menu in step with the
 * program state in QXData and the results in DataCollection. The constructor builds the window and
 * its outlets; windowDidLoad then adds the content, loads the results, registers the observers and
 * draws the toolbar, in that order. Toolbar clicks and menu keys end in the same operations, which
 * change the state and move the navigation. updateIconToolbar redraws the buttons from the state
 * and runs again on each "updateIconToolbar" notification.
 */
#include "shell/WindowController.h"
#include "kit/Appearance.h"

#include "audio/Console.h"
#include "audio/SoundSystem.h"
#include "controls/AttributedString.h"
#include "controls/CellButton.h"
#include "controls/FocusRing.h"
#include "controls/HeaderVIew.h"
#include "controls/toolbarButton.h"
#include "kit/Alert.h"
#include "kit/Navigation.h"
#include "kit/Screens.h"
#include "shell/AppDelegate.h"
#include "shell/MainViewController.h"
#include "shell/MainWindow.h"
#include "shell/PreferencesWindow.h"
#include "shell/ShellServices.h"
#include "shell/Storyboard.h"
#include "shell/TestMenu.h"
#include "shell/ToolbarRows.h"
#include "state/DataCollection.h"
#include "state/QXData.h"
#include "testscreen/Pictures.h"

#include <brevalo/Brevalo.h>
#include <platform/Bundle.h>
#include <platform/NotificationCenter.h>
#include <platform/WindowNotifications.h>
#include <platform/WindowVisibility.h>
#include <tallyvane/Tallier.h>

#include <QAction>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QWindow>

#include <array>
#include <future>
#include <tuple>

namespace wm {

namespace {

// The splash screen's picture, decoded on a worker thread while the window loads: decoding it took
// about a fifth of the time to the first frame, and the splash screen shows half a minute later at the
// earliest. The window controller hands it to Brevalo in its place in loadBanner.
std::future<QImage>& splashPicture()
{
    // The future itself records how far things are: valid from the start of decoding until the
    // picture is taken, and invalid before and after.
    static std::future<QImage> picture;
    return picture;
}

QString splashPicturePath()
{
    return platform::Bundle::main().pathForImage(QStringLiteral("splashshit"));
}

void startDecodingSplashPicture()
{
    // A decode that is already waiting to be collected is kept. The path is worked out on the
    // calling thread, and the worker makes a QImage because a QPixmap belongs to the GUI thread.
    if (!splashPicture().valid())
        splashPicture() = std::async(std::launch::async, [path = splashPicturePath()] { return QImage(path); });
}

QImage takeSplashPicture()
{
    // get() waits if the worker is still decoding and leaves the future invalid, so a second call
    // reads the file again on the calling thread.
    return splashPicture().valid() ? splashPicture().get() : QImage(splashPicturePath());
}

}  // namespace

WindowController::WindowController(AppDelegate* delegate, Storyboard& storyboard)
    : appDelegate(delegate), storyboard_(storyboard)
{
    // Started before the window is built, so that the decoding and the building overlap.
    startDecodingSplashPicture();
    // This call also fills the button outlets of this controller, which windowDidLoad and the
    // toolbar functions use later.
    window_.reset(storyboard_.instantiateWindow(*this));
    // Closing the window hides it and the program goes on; the delegate pauses the music inside the
    // close, before the application resigns active when its last window has gone. Without a tray icon
    // nothing could show a hidden window again: the close minimises it instead.
    window_->minimizesOnClose = [this] { return appDelegate && !appDelegate->trayIconShown; };
    connect(window_.get(), &MainWindow::closing, this, [this] {
        if (appDelegate)
            appDelegate->applicationShouldTerminateAfterLastWindowClosed();
    });
}

WindowController::~WindowController()
{
    // The observers registered below capture this object, so none of them may outlive it.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

MainViewController* WindowController::contentViewController() const
{
    return content_;
}

QMenu* WindowController::windowMenu() const
{
    return Storyboard::menuTitled(window_.get(), QStringLiteral("Window"));
}

void WindowController::windowDidLoad()
{
    // A second run would register the observers and menu connections twice and replace the
    // content.
    if (loaded_)
        return;
    loaded_ = true;

    // The position in this list is the button number used by ToolbarCommand, so btn1 must stay at
    // index 0. It has to be filled before the first updateIconToolbar.
    btnArray = {btn1, btn2, btn3, btn4};
    if (appDelegate)
        appDelegate->windowController = this;

    if (window_) {
        window_->setPalette(vibrantDarkPalette());
        auto* content =
            qobject_cast<MainViewController*>(storyboard_.instantiateController(QStringLiteral("ContentVCMF")));
        content_ = content;
        // The content view goes in before placeHeader, which finds the title bar through the
        // content view's parent.
        window_->setContentView(content);
        if (content)
            content->loadView();
        placeHeader();
    }

    // The results must be loaded before updateIconToolbar, whose first step looks at them to
    // decide about the splash screen.
    DataCollection::instance().load();
    observeNotifications();
    watchTestMenu();
    updateIconToolbar();
    cleenBackgraund();
    loadBanner();
}

void WindowController::placeHeader()
{
    auto* header = new HeaderVIew;
    header->setObjectName(QStringLiteral("HeaderVIew"));
    header->setColor2(QColor(72, 71, 79));
    header->setColor1(QColor(36, 34, 47));

    QWidget* contentView = window_->contentView();
    QWidget* titlebar = NSTitlebarContainerView::titlebarViewIn(contentView ? contentView->parentWidget() : nullptr);
    // Without a title bar the header has no parent to delete it, so it is deleted here. Once
    // setParent has run, the title bar owns it.
    if (!titlebar) {
        delete header;
        return;
    }
    header->setParent(titlebar);
    header->show();
    maximazeView(header, titlebar);
    // The header, added last, goes to the back while the others keep their order above it.
    NSTitlebarContainerView::sendBack(titlebar, 0);
}

void WindowController::observeNotifications()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // Music plays when the window is restored or the program becomes active, and stops when the
    // window is minimised or the program goes to the background.
    const auto on = [this](const platform::Notification&) { musicOn(); };
    const auto off = [this](const platform::Notification&) { musicOff(); };
    center.addObserver(this, QStringLiteral("updateIconToolbar"),
                       [this](const platform::Notification&) { updateIconToolbar(); });
    center.addObserver(this, QLatin1String(platform::NSWindowDidDeminiaturizeNotification), on);
    center.addObserver(this, QLatin1String(platform::NSApplicationDidBecomeActiveNotification), on);
    center.addObserver(this, QLatin1String(platform::NSWindowDidMiniaturizeNotification), off);
    center.addObserver(this, QLatin1String(platform::NSApplicationDidResignActiveNotification), off);
}

void WindowController::showWindow()
{
    // No window means nothing to show, and the steps below all use it.
    if (!window_)
        return;
    // Qt asks the window system for nothing when it believes the window shown and not minimised, yet the
    // window manager may keep it off screen without Qt knowing (iconified while Qt had asked for it back, or
    // on another desktop): such a window is withdrawn and mapped again, which puts it on screen.
    const bool offScreenUnknownToQt =
        window_->isVisible() && !window_->isMinimized() && !platform::windowCanBeSeen(window_.get());
    // The minimised state is cleared whatever Qt reports, on the widget and on its window alike.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    // The native window exists only after the widget has first been created on screen, so the
    // handle can still be null here.
    if (QWindow* handle = window_->windowHandle())
        handle->setWindowStates(handle->windowStates() & ~Qt::WindowMinimized);
    if (offScreenUnknownToQt)
        window_->hide();
    window_->show();
    // Showing alone can leave the window behind others or without the keyboard, so it is also
    // raised and activated.
    window_->raise();
    window_->activateWindow();
}

void WindowController::musicOn()
{
    music_.musicOn();
}

void WindowController::musicOff()
{
    music_.musicOff();
}

void WindowController::maximazeView(QWidget* view, QWidget* inMainView)
{
    pinToParentEdges(view, inMainView);
}

// Takes the highlight off the three mode buttons and leaves their titles. setShowMenu calls it
// before lighting a button, so that no earlier mode stays lit.
void WindowController::cleenBackgraund()
{
    for (CellButton* button : {easyLevelBtn.data(), mediumLevelBtn.data(), hardLevelBtn.data()}) {
        if (button)
            button->setImage(QPixmap());
    }
}

// Rebuilds the toolbar from a blank start: the command buttons lose their text and action, the
// mode buttons are shown or hidden, and then the commands of the present state are laid on.
// Because nothing is carried over from the last state, it can run repeatedly and after any change
// of state.
void WindowController::updateIconToolbar()
{
    showBanner();

    const std::array<std::pair<CellButton*, QString>, 3> modes{{{easyLevelBtn.data(), QStringLiteral("Easy")},
                                                                {mediumLevelBtn.data(), QStringLiteral("Medium")},
                                                                {hardLevelBtn.data(), QStringLiteral("Hard")}}};
    for (const auto& [button, title] : modes) {
        if (button)
            button->setAttributedTitle(AttributedString::getAttributedStringShadow(
                title, QStringLiteral("SF-Compact-Display-Bold"), 12, Qt::white));
    }

    for (const auto& button : btnArray) {
        if (!button)
            continue;
        // No value differs from an empty text. The preferences button later gets "" and shows its
        // picture alone, while a button left at std::nullopt stays hidden.
        button->setText(std::nullopt);
        // Without this, a button would keep the action of the previous state.
        setAction(button, {});
    }

    auto& data = QXData::shared();
    // The three modes are offered in the class menu's state alone.
    const bool modeMenu = data.stateApp() == StateApp::menuClass;
    for (const auto& [button, title] : modes) {
        if (button)
            button->setVisible(modeMenu);
    }

    setShowMenu();

    // Loaded once for the whole refresh, then looked up by name for each command.
    QHash<QString, QPixmap> pictures;
    for (const QString& name : toolbarPictureNames())
        pictures.insert(name, pictureNamed(name));

    // The picture comes before the text: the text lays the button out from its picture.
    for (const auto& group : toolbarCommands(data.stateApp(), data.levelName, data.firstTestID)) {
        for (const ToolbarCommand& command : group) {
            // value() gives null for a number outside the list, so such a command is passed over
            // rather than read out of range.
            if (toolbarButton* button = btnArray.value(command.button))
                button->setImage(pictures.value(command.picture));
        }
        for (const ToolbarCommand& command : group) {
            if (toolbarButton* button = btnArray.value(command.button))
                button->setText(command.text);
        }
        for (const ToolbarCommand& command : group) {
            if (toolbarButton* button = btnArray.value(command.button))
                setAction(button, command.action);
        }
    }
}

// Asks for the splash screen when the present mode's first class has a result above 0: {40, 0, 0,
// 0, 0} asks for it, {0, 0, 0, 0, 0} does not. It runs at the start of each toolbar refresh, so
// the request can be made many times.
void WindowController::showBanner()
{
    const auto& data = QXData::shared();
    // With no level chosen, or in the placement test, there are no class results to go by.
    if (data.levelName.isEmpty() || data.levelName == data.firstTestID)
        return;
    const auto& levels = DataCollection::instance().levels;
    // constFind looks without inserting, so a level name that has no results adds no key to the
    // stored map.
    const auto results = levels.constFind(data.levelName);
    // Only a mode with its five results has a class 1 to look at.
    if (results == levels.cend() || results->size() != course::classesPerMode)
        return;
    if (results->first() > 0)
        ShellServices::current().showSplashScreen();
}

void WindowController::loadBanner()
{
    // The observers are in place before the splash screen is added, so its first showing already
    // stops the music and locks the toolbar.
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QLatin1String(ZAVsplashScreenDidShow),
                       [this](const platform::Notification&) { splashScreenDidShow(); });
    center.addObserver(this, QLatin1String(ZAVsplashScreenDidClose),
                       [this](const platform::Notification&) { splashScreenDidClose(); });

    auto& promo = ShellServices::current();
    QWidget* window = window_.get();
    promo.addBannerForWindow(window);
    const auto& bundle = platform::Bundle::main();
    promo.setDefaultVideoName(QStringLiteral("Farrowlight 2 bannershit.mp4"),
                              bundle.infoValue(QStringLiteral("WordmerePromoVideoAppID")).toString());
    promo.addSplashScreenToWindow(window);
    // This waits for the worker thread if the picture is not decoded yet.
    promo.setSplashScreenBackgroundImage(takeSplashPicture());
    promo.setSplashScreenHiddenBackgroundImageBeforeVideo(true);
    promo.setSplashScreenHiddenIconAfterVideo(true);
    promo.setSplashScreenBackgroundColor(QColor(50, 49, 56));
    promo.setSplashScreenTextColor(Qt::white);
    // The splash screen covers the central widget; starting below the strip keeps the toolbar in sight.
    promo.setSplashScreenTopInset(MainWindow::kStripHeight);
    updateConstraint(true);
}

// splashScreenDidClose undoes both steps. Whatever is added to one of these functions needs its
// counterpart in the other.
void WindowController::splashScreenDidShow()
{
    musicOff();
    enabledToolbar(false);
}

void WindowController::splashScreenDidClose()
{
    musicOn();
    enabledToolbar(true);
}

// Hidden buttons are switched too, so a button that appears after a later refresh is already in
// the right condition. The Test menu needs nothing here, because itemEnabled asks about the splash
// screen itself.
void WindowController::enabledToolbar(bool enabled)
{
    for (CellButton* button : {easyLevelBtn.data(), mediumLevelBtn.data(), hardLevelBtn.data()}) {
        if (button)
            button->setEnabled(enabled);
    }
    for (const auto& button : btnArray) {
        if (button)
            button->setEnabled(enabled);
    }
    // The delegate's flag has the same sense as the parameter: true while no splash screen is up.
    if (appDelegate)
        appDelegate->splashIsNotShown = enabled;
}

void WindowController::updateConstraint(bool banner)
{
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("updateConstraint"), {{banner, banner}});
}

// Lights the button of the present mode. With an empty level name it returns before clearing, so
// the pictures stay as they are; a name that is none of the three modes leaves no button lit.
void WindowController::setShowMenu()
{
    const QString& levelName = QXData::shared().levelName;
    if (levelName.isEmpty())
        return;
    cleenBackgraund();
    const std::array<std::tuple<CellButton*, const char*, const char*>, 3> highlights{{
        {easyLevelBtn.data(), "Easy", "easyToolbar"},
        {mediumLevelBtn.data(), "Medium", "mediumToolbar"},
        {hardLevelBtn.data(), "Hard", "hardToolbar"},
    }};
    for (const auto& [button, mode, picture] : highlights) {
        if (button && levelName == QLatin1String(mode))
            button->setImage(pictureNamed(QLatin1String(picture)));
    }
}

// Gives an empty name for a button that has no action at present.
QByteArray WindowController::actionOf(const toolbarButton* button) const
{
    return actionNames_.value(button);
}

void WindowController::setAction(toolbarButton* button, const QByteArray& action)
{
    // The old connection goes first, or one click would run both the old and the new action. For a
    // button without a connection, take() gives an empty one, and disconnecting that does nothing.
    QObject::disconnect(actionConnections_.take(button));
    actionNames_.remove(button);
    // An empty action ends here and leaves the button without a connection, which is how
    // updateIconToolbar clears it.
    if (action.isEmpty())
        return;
    actionNames_.insert(button, action);
    actionConnections_.insert(button, connect(button, &QAbstractButton::clicked, this, [this, action] {
                                  // The action is found by name and must be invokable without
                                  // arguments. A wrong name compiles and shows up as a Qt warning
                                  // at the click.
                                  QMetaObject::invokeMethod(this, action.constData(), Qt::DirectConnection);
                              }));
}

// The toolbar's actions.

void WindowController::setMenu()
{
    playTap();
    auto& data = QXData::shared();
    // The state changes before the navigation, so code that reads it while the screen comes up
    // finds the new value. setFirstTest and setBackToLevel keep the same order.
    data.setStateApp(StateApp::menu);
    navigation::showModeMenu();
}

void WindowController::setPreferences()
{
    playTap();
    if (!content_ || !window_)
        return;
    auto* controller = storyboard_.instantiateController(QStringLiteral("Preferences"));
    // Checked before the preferences window is made, so an unknown identifier leaves no empty
    // window behind.
    if (!controller)
        return;
    auto* preferences = new PreferencesWindow(window_.get());
    preferences->setContentViewController(controller);
    preferences->open();
}

void WindowController::setFirstTest()
{
    playTap();
    auto& data = QXData::shared();
    data.setStateApp(StateApp::firstTest);
    navigation::startPlacementTest();
}

// Asks first and resets nothing itself; resetCurrentMode does the work, and only after the answer
// OK.
void WindowController::setResetLevel()
{
    playTap();
    auto* alert = new Alert(this);
    alert->windowTitle = QStringLiteral("Reset mode");
    alert->messageText = QStringLiteral("Are you sure you want to reset the ") + QXData::shared().levelName +
                         QStringLiteral(" mode? All your progress in this mode will be lost and you will start "
                                        "again from Class 1.");
    alert->alertStyle = QMessageBox::Warning;
    alert->icon = pictureNamed(QStringLiteral("icon"));
    alert->buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    // Return and Escape keep the results; only a click or Tab then Space on OK resets.
    alert->defaultButton = 1;
    const bool opened = alert->beginSheetModal(window_.get(), [this](int answer) {
        if (answer == Alert::firstButtonReturn)
            resetCurrentMode();
    });
    if (!opened) {
        // A sheet that did not open gives no answer, so the alert is deleted here and its box is
        // not touched.
        delete alert;
        return;
    }
    // Tab moves between the buttons and Space presses the focused one, so the focus has to be
    // visible.
    for (QAbstractButton* button : alert->box()->buttons())
        showFocusRing(button);
}

void WindowController::resetCurrentMode()
{
    auto& data = QXData::shared();
    auto& store = DataCollection::instance();
    // Only a mode with stored results can be reset; any other name would add a key for good.
    if (!store.levels.contains(data.levelName))
        return;
    // The list keeps its full length with each class at 0. An empty list would not count as a mode
    // with results in showBanner, which checks the size.
    store.levels[data.levelName] = QList<float>(course::classesPerMode, 0.0f);
    // The class menu is made after the first frame or on demand, so there may be none to refresh
    // yet.
    if (data.classMenuViewController)
        data.classMenuViewController->setMenuLevel(data.levelName);
    const QString message = QStringLiteral("Restart over again level ") + data.levelName;
    Tallier::sent(message);
    consoleLine(message);
    // A reset is stored when it happens, not only at quit.
    store.save();
}

void WindowController::setRestartTest()
{
    playTap();
    // The pointer is null while there is no test screen; the tap sound is then the only effect.
    // The two operations below follow the same rule.
    if (TestScreen* screen = QXData::shared().levelsTestViewController)
        screen->restartTest();
}

// The toolbar uses this one in StateApp::final and setRestartTest in the two test states;
// shortcutRestartAction makes the same choice for the key.
void WindowController::setRestartTestInFinal()
{
    playTap();
    if (TestScreen* screen = QXData::shared().levelsTestViewController)
        screen->restartTestInFinal();
}

void WindowController::setSkipQuestion()
{
    playTap();
    if (TestScreen* screen = QXData::shared().levelsTestViewController)
        screen->skipQuestion();
}

void WindowController::setBackToLevel()
{
    playTap();
    auto& data = QXData::shared();
    data.setStateApp(StateApp::menuClass);
    // levelName is not changed on the way into a test state here, so it still names the mode whose
    // classes are to be shown.
    navigation::showClassMenu(data.levelName);
}

// The three mode operations do the same thing. The mode comes from the sender's tag and not from
// which of them was called.
void WindowController::easyToolbarAction(QObject* sender)
{
    seelectLevelToolbar(sender);
}

void WindowController::mediumToolbarAction(QObject* sender)
{
    seelectLevelToolbar(sender);
}

void WindowController::hardToolbarAction(QObject* sender)
{
    seelectLevelToolbar(sender);
}

// Turns the sender's tag into a mode, lights its button and opens its class menu. A missing
// sender, or one without a tag, counts as 0; when the tag gives no mode name, the present level
// stays and its class menu is shown again.
void WindowController::seelectLevelToolbar(QObject* sender)
{
    playTap();
    cleenBackgraund();
    auto& data = QXData::shared();
    const QString mode = DataCollection::modeNameForTag(sender ? sender->property("tag").toInt() : 0);
    if (!mode.isEmpty())
        data.levelName = mode;
    setShowMenu();
    // The state is not set here, because the mode buttons are visible in StateApp::menuClass
    // alone.
    navigation::showClassMenu(data.levelName);
}

// The Test menu.

QMenu* WindowController::testMenu() const
{
    return Storyboard::menuTitled(window_.get(), QStringLiteral("Test"));
}

bool WindowController::validateMenuItem(const QAction* item) const
{
    return item && itemEnabled(item->text());
}

// Collects what the rule in TestMenu needs at this moment, so the answer is fresh for each call.
// Without a test screen, the share of right answers and the class number stay 0.
bool WindowController::itemEnabled(const QString& title) const
{
    TestMenuContext context;
    context.splashOnScreen = ShellServices::current().isShowSplashScreen();
    context.state = QXData::shared().stateApp();
    if (const TestScreen* screen = QXData::shared().levelsTestViewController) {
        context.percentRightAnswer = screen->percentRightAnswer();
        context.numberClass = screen->numberClass();
    }
    return testMenuItemEnabled(title, context);
}

void WindowController::watchTestMenu()
{
    QMenu* menu = testMenu();
    if (!menu)
        return;
    // Qt asks nothing before it runs a key equivalent, and a disabled item's key does nothing: the
    // flags are right while the menu shows, all items are enabled again once it closes, and each action
    // asks for itself.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Judged at each opening, since the state may have changed while the menu was closed.
        for (QAction* item : menu->actions())
            item->setEnabled(validateMenuItem(item));
    });
    connect(menu, &QMenu::aboutToHide, this, [menu] {
        for (QAction* item : menu->actions())
            item->setEnabled(true);
    });
}

// The common path of the Test menu's operations: check the rule, run the step, then report. The
// check is needed even though the menu greys out its items, because a key can trigger an item
// while the menu is closed and everything in it is enabled. A step that returns false is not
// reported, so the usage messages count keys that had an effect.
bool WindowController::runHotkey(const QString& title, const std::function<bool()>& step)
{
    if (!itemEnabled(title) || !step())
        return false;
    Tallier::sent(hotkeyMessage(title));
    return true;
}

void WindowController::chooseAnswer(int number)
{
    // Answer 1 has index 0 in the table. at() throws for a number outside the table, so callers
    // must pass 1 to 4.
    runHotkey(testMenuItems().at(std::size_t(number - 1)).title, [number] {
        TestScreen* screen = QXData::shared().levelsTestViewController;
        // Once the question is answered its buttons are closed, and a further key must neither
        // answer again nor be reported.
        if (!screen || !screen->enabledAnswer())
            return false;
        screen->checkAnswer(screen->answerButton(number));
        // A typed or sentence question takes no choice: its answers stay open and the key did nothing.
        return !screen->enabledAnswer();
    });
}

// Called by name from the table in TestMenu, like the other shortcut operations. The unused
// parameter has to stay, because the menu passes its action as a QObject* and the call would not
// match without it.
void WindowController::shortcutChooseQuestion1(QObject*)
{
    chooseAnswer(1);
}

void WindowController::shortcutChooseQuestion2(QObject*)
{
    chooseAnswer(2);
}

void WindowController::shortcutChooseQuestion3(QObject*)
{
    chooseAnswer(3);
}

void WindowController::shortcutChooseQuestion4(QObject*)
{
    chooseAnswer(4);
}

void WindowController::shortcutNextBtnAction(QObject*)
{
    runHotkey(QStringLiteral("Next class"), [] {
        // The screen's own button is handed over as the sender, as a click on it would do.
        if (TestScreen* screen = QXData::shared().levelsTestViewController)
            screen->nextTestAction(screen->nextBtn());
        return true;
    });
}

void WindowController::shortcutSkipAction(QObject*)
{
    runHotkey(QStringLiteral("Skip question"), [this] {
        // Runs the toolbar's operation, tap sound included, so the key and the button cannot drift
        // apart.
        setSkipQuestion();
        return true;
    });
}

void WindowController::shortcutBackBtnAction(QObject*)
{
    // The rule allows this in StateApp::test alone, so the key cannot lead from the placement test
    // to a class menu.
    runHotkey(QStringLiteral("Back to menu"), [this] {
        setBackToLevel();
        return true;
    });
}

void WindowController::shortcutRestartAction(QObject*)
{
    runHotkey(QStringLiteral("Restart test"), [this] {
        // The result screen and a running test restart in different ways. The rule lets this item
        // run in the three states named here, so the default branch has nothing to do.
        switch (QXData::shared().stateApp()) {
        case StateApp::final:
            setRestartTestInFinal();
            break;
        case StateApp::test:
        case StateApp::firstTest:
            setRestartTest();
            break;
        default:
            break;
        }
        return true;
    });
}

}  // namespace wm
