/*
 * Runs the welcome page and the mode menu as two pages of one stack. Once loaded, the controller
 * waits for "startScene" and then picks the page from the store's welcome setting; Skip leads from
 * the first page to the second. Each user action plays the tap sound, updates the shared QXData
 * and then changes page or asks for the next screen. setMenu reads the averages again, so it has
 * to follow a change of the store.
 */
#include "screens/MenuViewController.h"

#include "audio/SoundSystem.h"
#include "controls/AttributedString.h"
#include "controls/colorButton.h"
#include "kit/Appearance.h"
#include "kit/Navigation.h"
#include "screens/LevelView.h"
#include "screens/MenuLayout.h"
#include "screens/TileButton.h"
#include "state/DataCollection.h"
#include "state/QXData.h"

#include <platform/Bundle.h>
#include <platform/NotificationCenter.h>

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace wm {

namespace {
const QColor kTilePanel(52, 50, 64);
}  // namespace

MenuViewController::MenuViewController(QWidget* parent) : ViewController(parent), tabView_(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("MenuViewController"));
    tile::fillBackground(this);

    tabView_->setObjectName(QStringLiteral("tabView"));
    // The order of these two calls sets the page indices: welcome is 0 and the mode menu 1.
    // ModeMenuPage is compared with these indices, so the two must stay in step.
    tabView_->addWidget(makeWelcomePage());
    tabView_->addWidget(makeModePage());
    withoutMargins(new QVBoxLayout(this))->addWidget(tabView_);
    // Connected after both pages are in, because adding the first page to an empty stack already
    // emits currentChanged.
    connect(tabView_, &QStackedWidget::currentChanged, this, [this] { focusFirstButton(); });
}

colorButton* MenuViewController::makeWelcomeButton(QWidget* page, const QString& objectName, const QColor& face)
{
    auto* button = new colorButton(page);
    button->setObjectName(objectName);
    button->setBordered(false);
    button->setBgColor(face);
    button->setCornerRadius(menuLayout::welcomeButtonRadius);
    button->setFixedSize(menuLayout::welcomeButton);
    button->setCursor(Qt::PointingHandCursor);
    // StrongFocus lets the button take the focus by Tab as well as by click.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QWidget* MenuViewController::makeWelcomePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("welcomeScene"));

    auto* picture = new QLabel(page);
    picture->setObjectName(QStringLiteral("welcomeImage"));
    const QString icon = platform::Bundle::main().pathForImage(QStringLiteral("icon"));
    if (!icon.isEmpty())
        picture->setPixmap(QPixmap(icon).scaled(menuLayout::welcomePictureSide, menuLayout::welcomePictureSide,
                                                Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);

    startFirstTest = makeWelcomeButton(page, QStringLiteral("startFirstTest"), QColor(28, 155, 255));
    skipBtn = makeWelcomeButton(page, QStringLiteral("skipBtn"), QColor(74, 72, 86));
    connect(startFirstTest, &QAbstractButton::clicked, this, [this] { startFirstTestAction(startFirstTest); });
    connect(skipBtn, &QAbstractButton::clicked, this, [this] { skipAction(skipBtn); });
    setTabOrder(startFirstTest, skipBtn);

    auto* column = new QVBoxLayout(page);
    column->setSpacing(0);
    // The spare height is shared 3 to 4, which sets the column a little above the middle: of 140
    // spare pixels, 60 go above and 80 below.
    column->addStretch(3);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addSpacing(menuLayout::welcomePictureGap);
    column->addWidget(startFirstTest, 0, Qt::AlignHCenter);
    column->addSpacing(menuLayout::welcomeButtonGap);
    column->addWidget(skipBtn, 0, Qt::AlignHCenter);
    column->addStretch(4);
    return page;
}

QWidget* MenuViewController::makeModePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("modeMenu"));
    // Each row ties a member to the object names of its tile and button. The row order is also the
    // order on screen and the source of the tags.
    const struct {
        LevelView** slot;
        const char* tile;
        const char* button;
    } modes[] = {{&easyLevel, "easyLevel", "easyLevelButton"},
                 {&mediumLevel, "mediumLevel", "mediumLevelButton"},
                 {&hardLevel, "hardLevel", "hardLevelButton"}};
    QList<QWidget*> tiles;
    QList<QWidget*> buttons;
    for (const auto& mode : modes) {
        auto* tile = new LevelView(page);
        tile->setObjectName(QString::fromLatin1(mode.tile));
        tile->setColor(kTilePanel);
        tile->setCornerRadius(tile::kCornerRadius);
        TileButton* button = tile->button();
        button->setObjectName(QString::fromLatin1(mode.button));
        // Taken before the tile is appended, so the tags are 1, 2 and 3, the numbers
        // modeNameForTag is asked for in selectLevelAction.
        button->setTag(int(tiles.size()) + 1);
        // The button is captured by value, so each connection keeps its own button after the loop
        // moves on.
        connect(button, &QAbstractButton::clicked, this, [this, button] { selectLevelAction(button); });
        *mode.slot = tile;
        tiles.append(tile);
        buttons.append(button);
    }
    tile::layOutRow(page, tiles, buttons, menuLayout::modeRowGap);
    return page;
}

void MenuViewController::viewDidLoad()
{
    // Gives the tiles their names and first averages; startScene and skipAction fill them again
    // later.
    setMenu();
    const QString font = QStringLiteral("BebasNeue Regular");
    startFirstTest->setAttributedTitle(
        AttributedString::getAttributedStringShadow(QStringLiteral("Begin Test"), font, 20, Qt::white));
    skipBtn->setAttributedTitle(
        AttributedString::getAttributedStringShadow(QStringLiteral(" Skip"), font, 20, Qt::white));
    platform::NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("startScene"),
                                                              [this](const platform::Notification&) { startScene(); });
}

void MenuViewController::viewDidAppear()
{
    focusFirstButton();
}

void MenuViewController::focusFirstButton()
{
    // A page can change while this screen is hidden; the focus is then left alone, and
    // viewDidAppear sets it when the screen is shown.
    if (!isVisible())
        return;
    // The cast gives both branches the common type QWidget*, since the two button classes differ.
    QWidget* first = tabView_->currentIndex() == int(ModeMenuPage::welcome) ? static_cast<QWidget*>(startFirstTest)
                                                                            : easyLevel->button();
    first->setFocus(Qt::OtherFocusReason);
}

void MenuViewController::setMenu()
{
    // These names are also the keys of the stored results and the names of the pictures. setText
    // reloads even for an unchanged name, which is what makes this a refresh.
    easyLevel->setText(QStringLiteral("Easy"));
    mediumLevel->setText(QStringLiteral("Medium"));
    hardLevel->setText(QStringLiteral("Hard"));
}

void MenuViewController::startScene()
{
    const bool welcome = DataCollection::instance().showWelcomeScrene;
    navigation::showPage(tabView_, welcome ? ModeMenuPage::welcome : ModeMenuPage::modeMenu);
    // The welcome page needs no averages, and the application state is left as it was.
    if (welcome)
        return;
    // The mode menu in the welcome scene's place is the mode menu's state, as after Skip: the toolbar
    // offers its row (TEST among it). It shows the averages of the store that has just loaded.
    QXData::shared().setStateApp(StateApp::menu);
    setMenu();
}

void MenuViewController::skipAction(QObject*)
{
    playTap();
    // Takes the same steps as startScene without the welcome page. The stored welcome setting is
    // not touched, so skipping lasts only until the next "startScene".
    navigation::showPage(tabView_, ModeMenuPage::modeMenu);
    QXData::shared().setStateApp(StateApp::menu);
    setMenu();
}

void MenuViewController::startFirstTestAction(QObject*)
{
    playTap();
    QXData& data = QXData::shared();
    // The state is set before the placement test starts, so code run by that call already sees
    // firstTest.
    data.setStateApp(StateApp::firstTest);
    navigation::startPlacementTest();
}

void MenuViewController::selectLevelAction(QObject* sender)
{
    playTap();
    QXData& data = QXData::shared();
    const auto* button = qobject_cast<const CellButton*>(sender);
    // A sender that is not a CellButton counts as tag 0. When no mode name comes back, the earlier
    // levelName stays.
    const QString mode = DataCollection::modeNameForTag(button ? button->tag() : 0);
    if (!mode.isEmpty())
        data.levelName = mode;
    // Mode and state are both in place before the post, so observers of "selectLevel" can read
    // them.
    data.setStateApp(StateApp::menuClass);
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("selectLevel"));
}

}  // namespace wm
