/*
 * Builds the program's widgets in code: controllers by identifier, and the main window with its
 * toolbar and menu bar. instantiateWindow stores the toolbar buttons in the window controller's
 * outlets, connects the mode buttons, then lets buildMenus tie the Test menu to the same
 * controller by operation name. The command buttons leave here without picture, text or action,
 * which the window controller sets for each program state. The content controller starts with just
 * the mode menu made; its other two tabs are handed over as functions to run later. The screens
 * come from virtual functions, so a derived storyboard can replace them.
 */
#include "shell/Storyboard.h"

#include "controls/CellButton.h"
#include "controls/toolbarButton.h"
#include "kit/Navigation.h"
#include "kit/TabViewController.h"
#include "screens/ClassMenuViewController.h"
#include "screens/MenuViewController.h"
#include "screens/PreferencesViewController.h"
#include "shell/MainViewController.h"
#include "shell/MainWindow.h"
#include "shell/TallierMessageSink.h"
#include "shell/TestMenu.h"
#include "shell/WindowController.h"
#include "testscreen/LevelsTestViewController.h"

#include <platform/FirstFrame.h>

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace wm {

namespace {

// The toolbar row in the title-bar view: clear of the window's own buttons on the left.
const QMargins kToolbarMargins(80, 0, 16, 0);
constexpr int kToolbarSpacing = 8;
constexpr int kToolbarButtonHeight = 30;
constexpr int kToolbarButtonRadius = 5;

// The toolbar's buttons take the focus by Tab only: a click must leave the focus where it is (the
// typed-answer field, say), or Space and Return would press the button again.
CellButton* modeButton(const QString& name, int tag, QWidget* parent)
{
    auto* button = new CellButton(parent);
    button->setObjectName(name);
    // The window controller reads this number back through the sender's "tag" property to find the
    // mode, so each mode button needs a number of its own.
    button->setTag(tag);
    button->setBordered(false);
    button->setImagePosition(CellButton::ImagePosition::imageOverlaps);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Sets the look alone. A click does nothing until WindowController::setAction connects one of its
// operations.
toolbarButton* commandButton(const QString& name, QWidget* parent)
{
    auto* button = new toolbarButton(parent);
    button->setObjectName(name);
    button->setBordered(false);
    button->setColor(QColor(58, 56, 68));
    button->setTextColor(Qt::white);
    button->setShadowColor(QColor(0, 0, 0, 90));
    button->setCornerRadius(kToolbarButtonRadius);
    button->setFixedHeight(kToolbarButtonHeight);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QAction* addItem(QMenu* menu, const QString& title, const QKeySequence& key)
{
    QAction* action = menu->addAction(title);
    action->setShortcut(key);
    return action;
}

// A menu closed by Escape leaves the menu bar holding the keyboard, its title lit, so that the next key
// would go to the bar. Once no menu is open any more, the bar lets the keyboard go back to the screen.
void giveKeyboardBackOnClose(QMenuBar* bar, QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToHide, bar, [bar] {
        // Queued, so that the test below runs after the closing is finished. When the user moves
        // along the bar from one menu to the next, the next one is open by then.
        QMetaObject::invokeMethod(
            bar,
            [bar] {
                // Without the focus the bar has nothing to give back, and an open popup still
                // needs the keyboard.
                if (!bar->hasFocus() || QApplication::activePopupWidget())
                    return;
                // QMenuBar answers Escape by leaving its keyboard mode and returning the focus to
                // the widget that had it before, so a made-up key press does the whole job.
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(bar, &escape);
            },
            Qt::QueuedConnection);
    });
}

// A menu of the menu bar; its open window carries its title too, so that window lists and
// accessibility tools can tell the menus apart.
QMenu* addMenu(QMenuBar* bar, const QString& title)
{
    QMenu* menu = bar->addMenu(title);
    menu->setWindowTitle(title);
    giveKeyboardBackOnClose(bar, menu);
    return menu;
}

// The titles given here are also the keys by which Storyboard::menuTitled finds "Test" and
// "Window" again; change them in both places.
void buildMenus(MainWindow* window, WindowController& controller)
{
    QMenuBar* bar = window->menuBar();
    QMenu* app = addMenu(bar, QStringLiteral("Wordmere"));
    app->setObjectName(QStringLiteral("applicationMenu"));
    // Quitting is queued, so the menu finishes handling the click or key before the event loop is
    // told to end.
    QObject::connect(addItem(app, QStringLiteral("Quit Wordmere"), QKeySequence(Qt::CTRL | Qt::Key_Q)),
                     &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    QMenu* test = addMenu(bar, QStringLiteral("Test"));
    test->setObjectName(QStringLiteral("testMenu"));
    for (const TestMenuItem& item : testMenuItems()) {
        QAction* action = addItem(test, item.title, item.key);
        action->setObjectName(QLatin1String(item.operation));
        const QByteArray operation(item.operation);
        QObject::connect(action, &QAction::triggered, &controller, [&controller, action, operation] {
            // The operation is looked up by name at run time and must be invokable with one
            // QObject* argument. A misspelt name still compiles and shows up as a Qt warning when
            // the item is used. The direct call has the operation finished before the trigger
            // returns.
            QMetaObject::invokeMethod(&controller, operation.constData(), Qt::DirectConnection,
                                      Q_ARG(QObject*, action));
        });
    }

    QMenu* windows = addMenu(bar, QStringLiteral("Window"));
    windows->setObjectName(QStringLiteral("windowMenu"));
    QObject::connect(addItem(windows, QStringLiteral("Minimize"), QKeySequence(Qt::CTRL | Qt::Key_M)),
                     &QAction::triggered, window, &QWidget::showMinimized);
    QObject::connect(addItem(windows, QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_W)), &QAction::triggered,
                     window, &QWidget::close);
}

}  // namespace

Storyboard& Storyboard::main()
{
    // Made on the first call and kept until the program ends.
    static Storyboard storyboard;
    return storyboard;
}

ViewController* Storyboard::instantiateController(const QString& identifier)
{
    if (identifier == QLatin1String("ContentVCMF"))
        return makeContent();
    if (identifier == QLatin1String("Preferences"))
        return makePreferences();
    return nullptr;
}

// The order of adding gives the tabs their numbers: class menu 0, test screen 1, mode menu 2. Code
// that shows a tab by number depends on it.
ViewController* Storyboard::makeContent()
{
    auto* content = new MainViewController;
    auto* tabs = new TabViewController;
    tabs->setObjectName(QStringLiteral("TabViewController"));
    // The first frame shows the mode menu: the class menu and the test screen are made once it has been
    // painted, or as soon as one of them is asked for.
    tabs->addChildViewController([this] { return makeClassMenu(); });
    tabs->addChildViewController([this] { return makeTestScreen(); });
    // This tab gets a finished controller instead of a function, because the next line shows it at
    // once.
    tabs->addChildViewController(makeModeMenu());
    navigation::showTab(tabs, ContentTab::modeMenu);
    content->prepare(StoryboardSegue{QStringLiteral("TabViewController"), tabs}, nullptr);
    content->embed(tabs);
    // The tab controller may be gone by the time the first frame is painted; the QPointer is null
    // then and nothing is made.
    platform::FirstFrame::after([tabs = QPointer<TabViewController>(tabs)] {
        if (tabs)
            tabs->makePendingChildViewControllers();
    });
    return content;
}

// WindowController calls this from its constructor, before it holds the window, so code here may
// fill the controller's outlets but must not ask it for its window.
MainWindow* Storyboard::instantiateWindow(WindowController& controller)
{
    auto* window = new MainWindow;
    QWidget* titlebar = window->titlebarView();
    auto* row = new QHBoxLayout(titlebar);
    row->setContentsMargins(kToolbarMargins);
    row->setSpacing(kToolbarSpacing);

    controller.btn1 = commandButton(QStringLiteral("btn1"), titlebar);
    controller.btn2 = commandButton(QStringLiteral("btn2"), titlebar);
    controller.btn3 = commandButton(QStringLiteral("btn3"), titlebar);
    controller.btn4 = commandButton(QStringLiteral("btn4"), titlebar);
    for (toolbarButton* button :
         {controller.btn1.data(), controller.btn2.data(), controller.btn3.data(), controller.btn4.data()})
        row->addWidget(button);
    // This stretch and the equal one after the mode buttons share the free width, which keeps the
    // modes midway between the command buttons and the right margin.
    row->addStretch(1);
    controller.easyLevelBtn = modeButton(QStringLiteral("easyLevelBtn"), 1, titlebar);
    controller.mediumLevelBtn = modeButton(QStringLiteral("mediumLevelBtn"), 2, titlebar);
    controller.hardLevelBtn = modeButton(QStringLiteral("hardLevelBtn"), 3, titlebar);
    for (CellButton* button :
         {controller.easyLevelBtn.data(), controller.mediumLevelBtn.data(), controller.hardLevelBtn.data()})
        row->addWidget(button);
    row->addStretch(1);
    // Each connection hands its own button on as the sender, since the tag on that button decides
    // the mode. The controller is the context object, so the connections end with it.
    QObject::connect(controller.easyLevelBtn, &QAbstractButton::clicked, &controller,
                     [&controller, button = controller.easyLevelBtn] { controller.easyToolbarAction(button); });
    QObject::connect(controller.mediumLevelBtn, &QAbstractButton::clicked, &controller,
                     [&controller, button = controller.mediumLevelBtn] { controller.mediumToolbarAction(button); });
    QObject::connect(controller.hardLevelBtn, &QAbstractButton::clicked, &controller,
                     [&controller, button = controller.hardLevelBtn] { controller.hardToolbarAction(button); });

    buildMenus(window, controller);
    return window;
}

QMenu* Storyboard::menuTitled(const MainWindow* window, const QString& title)
{
    // menuWidget is asked rather than menuBar because QMainWindow::menuBar creates a bar when
    // there is none, and a lookup must not change the window.
    auto* bar = window ? qobject_cast<QMenuBar*>(window->menuWidget()) : nullptr;
    if (!bar)
        return nullptr;
    for (QAction* action : bar->actions()) {
        // The comparison is exact: a title holding a mnemonic ampersand, such as "&Test", would
        // not be found as "Test".
        if (action->text() == title && action->menu())
            return action->menu();
    }
    return nullptr;
}

ViewController* Storyboard::makeClassMenu()
{
    return new ClassMenuViewController;
}

ViewController* Storyboard::makeTestScreen()
{
    // Test screens made here report their usage through the one shared sink.
    return new LevelsTestViewController(TallierMessageSink::shared());
}

ViewController* Storyboard::makeModeMenu()
{
    return new MenuViewController;
}

ViewController* Storyboard::makePreferences()
{
    return new PreferencesViewController;
}

}  // namespace wm
