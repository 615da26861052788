/*
 * Shows the preferences: two volume sliders, the welcome setting and a link to more applications.
 * On each appearance viewWillAppear builds the title bar, adjusts the window and copies the
 * current values into the controls; after that, each user change goes straight to the sound
 * systems or the store, with no separate save step here. The fill must not set off the change
 * handlers, which would play taps and write the values back.
 */
#include "screens/PreferencesViewController.h"

#include "audio/Console.h"
#include "audio/MusicSystem.h"
#include "audio/SoundSystem.h"
#include "controls/AttributedString.h"
#include "controls/CellSlider.h"
#include "controls/HeaderVIew.h"
#include "controls/PreferencesSlider.h"
#include "kit/Appearance.h"
#include "kit/TitleStrip.h"
#include "screens/MoreAppsLink.h"
#include "state/DataCollection.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleFactory>
#include <QWindow>

namespace wm {

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 200;

CellSlider* volumeSlider(const QString& objectName, QWidget* parent)
{
    auto* slider = new CellSlider(Qt::Horizontal, parent);
    slider->setObjectName(objectName);
    slider->setCell(new PreferencesSlider);
    slider->setRange(0, 100);
    // Without tracking, a drag emits valueChanged once, on release, so the handlers set the volume
    // and play the tap once per drag.
    slider->setTracking(false);
    slider->setSingleStep(1);
    slider->setPageStep(10);
    slider->setFocusPolicy(Qt::StrongFocus);
    return slider;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // When the bundle yields no font, the label keeps its default one.
    if (const auto font = AttributedString::fontFromBundle(QStringLiteral("SF-Text-Regular"), 14))
        label->setFont(*font);
    return label;
}

// A slider value as a volume: value / 100 in 32-bit floats.
float volumeOf(QObject* sender)
{
    const auto* slider = qobject_cast<const QAbstractSlider*>(sender);
    // Position 37 gives 0.37. A sender that is not a slider gives -1, outside the 0 to 1 range of
    // real positions.
    return slider ? float(slider->value()) / 100.0f : -1.0f;
}

}  // namespace

PreferencesViewController::PreferencesViewController(QWidget* parent) : ViewController(parent)
{
    setObjectName(QStringLiteral("PreferencesViewController"));
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);

    soundSlider = volumeSlider(QStringLiteral("soundSlider"), this);
    musicSlider = volumeSlider(QStringLiteral("musicSlider"), this);

    checkShowWelcome_ = new QCheckBox(QStringLiteral("Show the welcome screen at launch"), this);
    checkShowWelcome_->setObjectName(QStringLiteral("checkShowWelcome"));
    checkShowWelcome_->setFocusPolicy(Qt::StrongFocus);

    moreAppsButton_ = new QPushButton(QStringLiteral("More apps from the maker"), this);
    moreAppsButton_->setObjectName(QStringLiteral("moreApps"));
    moreAppsButton_->setFlat(true);
    moreAppsButton_->setCursor(Qt::PointingHandCursor);
    moreAppsButton_->setFocusPolicy(Qt::StrongFocus);
    moreAppsButton_->setStyleSheet(QStringLiteral("QPushButton { color: rgb(59,153,252); text-decoration: underline;"
                                                  " border: none; padding: 2px 0px; }"
                                                  "QPushButton:focus { color: rgb(120,190,255); }"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(28, 22, 28, 18);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(14);
    grid->addWidget(caption(QStringLiteral("Sound effects"), this), 0, 0);
    grid->addWidget(soundSlider, 0, 1);
    grid->addWidget(caption(QStringLiteral("Music"), this), 1, 0);
    grid->addWidget(musicSlider, 1, 1);
    grid->addWidget(checkShowWelcome_, 2, 0, 1, 2);
    // The empty row 3 takes the spare height and pushes the link to the bottom.
    grid->setRowStretch(3, 1);
    grid->addWidget(moreAppsButton_, 4, 0, 1, 2, Qt::AlignLeft);
    // Spare width goes to the sliders, and the captions keep their own width.
    grid->setColumnStretch(1, 1);

    // Each call places the second widget right after the first, so the pairs must be given in the
    // order of the chain.
    setTabOrder(soundSlider, musicSlider);
    setTabOrder(musicSlider, checkShowWelcome_);
    setTabOrder(checkShowWelcome_, moreAppsButton_);

    connect(soundSlider, &QAbstractSlider::valueChanged, this, [this] { soundVolumeSlider(soundSlider); });
    connect(musicSlider, &QAbstractSlider::valueChanged, this, [this] { musicVolumeSlider(musicSlider); });
    // clicked comes only from the user, not from setChecked, so filling the box in viewWillAppear
    // needs no signal blocker.
    connect(checkShowWelcome_, &QAbstractButton::clicked, this, [this] { checkShowWelcome(checkShowWelcome_); });
    connect(moreAppsButton_, &QAbstractButton::clicked, this, [this] { moreApps(moreAppsButton_); });
}

void PreferencesViewController::viewWillAppear()
{
    ViewController::viewWillAppear();
    // The title bar has to exist before addColorHeader looks it up.
    installTitlebar();
    addColorHeader();
    // Without a parent this view is its own window, and dressWindow is skipped.
    if (QWidget* frame = window(); frame != this)
        dressWindow(frame);

    // The sliders would report setValue as a change, setting the volumes again and playing the
    // tap. The blockers last until the end of this method.
    const QSignalBlocker musicBlocker(musicSlider);
    const QSignalBlocker soundBlocker(soundSlider);
    // The inverse of volumeOf, rounded to the nearest step: 0.37 shows as 37 and 0.376 as 38.
    musicSlider->setValue(qRound(MusicSystem::currentVolume() * 100.0f));
    soundSlider->setValue(qRound(SoundSystem::currentVolume() * 100.0f));
    checkShowWelcome_->setChecked(DataCollection::instance().showWelcomeScrene);
}

void PreferencesViewController::viewDidAppear()
{
    soundSlider->setFocus(Qt::OtherFocusReason);
}

void PreferencesViewController::installTitlebar()
{
    NSTitlebarContainerView::install(parentWidget(), this, kStripHeight);
}

void PreferencesViewController::addColorHeader()
{
    QWidget* titleBar = NSTitlebarContainerView::titlebarViewIn(parentWidget());
    if (!titleBar)
        return;

    auto* header = new HeaderVIew(titleBar);
    header->setObjectName(QStringLiteral("HeaderVIew"));
    header->setColor2(QColor(98, 96, 105));
    header->setColor1(QColor(47, 46, 53));
    header->show();
    maximazeView(header, titleBar);

    // The header stands in front of the title bar's front-most view and behind all the others.
    NSTitlebarContainerView::sendBack(titleBar, 1);
}

void PreferencesViewController::maximazeView(QWidget* view, QWidget* inMainView)
{
    // In Qt a change of parent hides the widget, so a view that comes from another parent must be
    // shown again by the caller.
    if (view->parentWidget() != inMainView)
        view->setParent(inMainView);
    pinToParentEdges(view, inMainView);
}

void PreferencesViewController::dressWindow(QWidget* frame)
{
    frame->setPalette(vibrantDarkPalette());
    // The palette is meant for Fusion drawing; when the application already uses that style, the
    // widgets need none of their own.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
        if (fusion) {
            // setStyle does not take ownership, so the frame becomes the style's parent and
            // deletes it with itself.
            fusion->setParent(frame);
            frame->setStyle(fusion);
            // A style set on a widget does not reach its children, so each one gets it separately.
            for (QWidget* child : frame->findChildren<QWidget*>())
                child->setStyle(fusion);
        }
    }

    // Keeps the window's type bits and replaces all the hints: a title and a close button remain,
    // with no minimise or maximise button.
    const Qt::WindowFlags wanted = (frame->windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint |
                                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (frame->windowFlags() != wanted) {
        // The window is already on its way to the screen: tell its platform window rather than make a
        // new one.
        if (QWindow* handle = frame->windowHandle()) {
            // This call changes only the widget's own record of the flags, so the platform window
            // has to be given them as well.
            frame->overrideWindowFlags(wanted);
            handle->setFlags(wanted);
        } else {
            frame->setWindowFlags(wanted);
        }
    }
    // Takes the larger value in each direction: a hint of 480 by 180 with this view at 460 by 200
    // fixes the window at 480 by 200.
    frame->setFixedSize(frame->sizeHint().expandedTo(size()));
}

void PreferencesViewController::checkShowWelcome(QObject* sender)
{
    playTap();
    const auto* box = qobject_cast<const QCheckBox*>(sender);
    if (!box)
        return;
    auto& store = DataCollection::instance();
    // The switch works on the state after the click, since clicked is emitted once the box has
    // changed. A partial state leaves the store alone.
    switch (box->checkState()) {
    case Qt::Unchecked:
        store.showWelcomeScrene = false;
        break;
    case Qt::Checked:
        store.showWelcomeScrene = true;
        break;
    case Qt::PartiallyChecked:
        break;
    }
    consoleLine(store.showWelcomeScrene ? QStringLiteral("true") : QStringLiteral("false"));
}

void PreferencesViewController::soundVolumeSlider(QObject* sender)
{
    // The volume is set before the tap plays, so the tap comes after the change it answers.
    SoundSystem::SetVolume(volumeOf(sender));
    SoundSystem::Play(QStringLiteral("tap"), sender);
}

void PreferencesViewController::musicVolumeSlider(QObject* sender)
{
    MusicSystem::SetVolume(volumeOf(sender));
    // The tap goes through SoundSystem, not MusicSystem, so it is no sample of the music volume.
    SoundSystem::Play(QStringLiteral("tap"), sender);
}

void PreferencesViewController::moreApps(QObject*)
{
    playTap();
    // The result is not used: with no link to open, the click gives only the tap.
    MoreAppsLink::open();
}

}  // namespace wm
