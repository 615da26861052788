/*
 * Hosts the tab controller, shares it and its screens through QXData, and answers the navigation
 * notifications. The embedding segue stores the tab controller at once and the screens one
 * main-queue turn later; after that, each newly made child triggers another round of publishing.
 * The notification handlers read the chosen level and class from QXData, set the application state
 * there and hand over to the navigation functions. On destruction the controller withdraws what it
 * published.
 */
#include "shell/MainViewController.h"

#include "audio/SoundSystem.h"
#include "kit/Appearance.h"
#include "kit/Navigation.h"
#include "kit/Screens.h"
#include "kit/TabViewController.h"
#include "shell/LayoutConstraint.h"
#include "state/QXData.h"

#include <platform/MainQueue.h>

#include <QVBoxLayout>

namespace wm {

namespace {

constexpr double kSpacingWithBanner = 100;
constexpr double kSpacingWithoutBanner = 10;

// Gives null when there are no tabs, when the tab's index lies beyond the children made so far, or
// when the child there is of another type. Callers can therefore ask for a screen before it
// exists.
template <typename Screen> Screen* screenAt(TabViewController* tabs, ContentTab tab)
{
    if (!tabs)
        return nullptr;
    const QList<ViewController*> items = tabs->childViewControllers();
    const int index = int(tab);
    return index < items.size() ? dynamic_cast<Screen*>(items.at(index)) : nullptr;
}

// Clears the shared pointer only while it still holds what this controller stored, so a value
// published since by another controller survives.
template <typename T> void clearIfSame(T*& reference, T* published)
{
    if (published && reference == published)
        reference = nullptr;
}

}  // namespace

MainViewController::MainViewController(QWidget* parent) : ViewController(parent), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("ContentVCMF"));
    withoutMargins(layout_);
    bottomConstraint = new LayoutConstraint(layout_, kSpacingWithoutBanner, this);
    bottomConstraint->setObjectName(QStringLiteral("bottomConstraint"));
}

MainViewController::~MainViewController()
{
    // The observers capture this, so they must be gone before the object is.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    auto& data = QXData::shared();
    clearIfSame(data.tabViewController, publishedTabs_);
    clearIfSame(data.classMenuViewController, publishedClassMenu_);
    clearIfSame(data.levelsTestViewController, publishedTestScreen_);
    clearIfSame(data.menuViewController, publishedModeMenu_);
}

void MainViewController::embed(ViewController* controller)
{
    layout_->addWidget(controller, 1);
    controller->loadView();
}

void MainViewController::viewDidLoad()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("selectLevel"), [this](const platform::Notification&) { selectLevel(); });
    center.addObserver(this, QStringLiteral("startTest"), [this](const platform::Notification&) { startTest(); });
    center.addObserver(this, QStringLiteral("setRecommendLevel"),
                       [this](const platform::Notification&) { setRecommendLevel(); });
    center.addObserver(this, QStringLiteral("updateConstraint"),
                       [this](const platform::Notification& note) { updateConstraint(note); });
}

void MainViewController::prepare(const StoryboardSegue& segue, QObject*)
{
    if (segue.identifier != QLatin1String("TabViewController"))
        return;
    auto* tabs = qobject_cast<TabViewController*>(segue.destinationController);
    QXData::shared().tabViewController = tabs;
    publishedTabs_ = tabs;
    // The screens follow on the next turn, when the tab controller holds them; a screen that the tab
    // controller makes later is published as it is made.
    QPointer<MainViewController> self(this);
    if (tabs) {
        // Children made before the first publishing are ignored here, because the queued call
        // below picks them up.
        connect(tabs, &TabViewController::childViewControllerMade, this, [this] {
            if (screensPublished_)
                publishScreens();
        });
    }
    // The queued call can outlive this controller, so it goes through the QPointer and does
    // nothing once the controller is destroyed.
    platform::MainQueue::async([self] {
        if (!self)
            return;
        self->screensPublished_ = true;
        self->publishScreens();
    });
}

// Safe to repeat: a slot is written only when its screen is found, so a missing screen never
// overwrites an earlier entry with null. The matching published member is set in the same
// statement, which keeps the destructor's comparison valid.
void MainViewController::publishScreens()
{
    auto& data = QXData::shared();
    if (auto* classMenu = screenAt<ClassMenuScreen>(data.tabViewController, ContentTab::classMenu))
        data.classMenuViewController = publishedClassMenu_ = classMenu;
    if (auto* testScreen = screenAt<TestScreen>(data.tabViewController, ContentTab::test))
        data.levelsTestViewController = publishedTestScreen_ = testScreen;
    if (auto* modeMenu = screenAt<ModeMenuScreen>(data.tabViewController, ContentTab::modeMenu))
        data.menuViewController = publishedModeMenu_ = modeMenu;
}

void MainViewController::updateConstraint(const platform::Notification& notification)
{
    if (notification.userInfo.isEmpty())
        return;
    // The flag is the key of the first userInfo entry, not its value. A true key sets the spacing
    // to 100, a false one to 10, and a key of another type leaves it unchanged.
    const QVariant key = notification.userInfo.first().first;
    // Only a Boolean flag says whether the banner is there.
    if (key.metaType().id() != QMetaType::Bool || !bottomConstraint)
        return;
    bottomConstraint->setConstant(key.toBool() ? kSpacingWithBanner : kSpacingWithoutBanner);
}

void MainViewController::selectLevel()
{
    auto& data = QXData::shared();
    data.setStateApp(StateApp::menuClass);
    navigation::showClassMenu(data.levelName);
}

void MainViewController::setRecommendLevel()
{
    auto& data = QXData::shared();
    // The recommended level becomes the current one first, since startTest later takes its level
    // from levelName.
    data.levelName = data.recommendLevel;
    data.setStateApp(StateApp::menuClass);
    navigation::showClassMenu(data.recommendLevel);
}

void MainViewController::startTest()
{
    playTap();
    auto& data = QXData::shared();
    navigation::startClassTest(data.levelName, data.numberOfClass);
    data.setStateApp(StateApp::test);
}

}  // namespace wm
