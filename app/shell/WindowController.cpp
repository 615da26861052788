#include "shell/WindowController.h"

#include "controls/CellButton.h"
#include "controls/HeaderVIew.h"
#include "controls/toolbarButton.h"
#include "shell/AppDelegate.h"
#include "shell/MainViewController.h"
#include "shell/MainWindow.h"
#include "shell/Storyboard.h"
#include "state/DataCollection.h"
#include "state/QXData.h"

#include <platform/NotificationCenter.h>
#include <platform/WindowNotifications.h>

#include <QEvent>
#include <QPalette>

namespace wm {

namespace {

// The dark appearance of the main window.
QPalette darkPalette()
{
    QPalette palette;
    const QColor window(45, 44, 52);
    const QColor base(30, 29, 36);
    const QColor text(235, 235, 240);
    const QColor disabledText(127, 127, 132);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, QColor(90, 160, 255));
    palette.setColor(QPalette::Highlight, QColor(60, 110, 200));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

// Keeps a view on the four edges of its parent.
class EdgePin : public QObject {
public:
    EdgePin(QWidget* view, QWidget* parent) : QObject(view), view_(view)
    {
        parent->installEventFilter(this);
        view->setGeometry(parent->rect());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && view_ && watched == view_->parentWidget())
            view_->setGeometry(view_->parentWidget()->rect());
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> view_;
};

QList<QWidget*> childViews(const QWidget* view)
{
    return view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

}  // namespace

WindowController::WindowController(AppDelegate* delegate, Storyboard& storyboard)
    : appDelegate(delegate), storyboard_(storyboard)
{
    window_.reset(storyboard_.instantiateWindow(*this));
    // Closing the window hides it and the program goes on; the delegate pauses the music inside the
    // close, before the application resigns active when its last window has gone.
    connect(window_.get(), &MainWindow::closing, this, [this] {
        if (appDelegate)
            appDelegate->applicationShouldTerminateAfterLastWindowClosed();
    });
}

WindowController::~WindowController()
{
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
    if (loaded_)
        return;
    loaded_ = true;

    btnArray = {btn1, btn2, btn3, btn4};
    if (appDelegate)
        appDelegate->windowController = this;

    if (window_) {
        window_->setPalette(darkPalette());
        auto* content =
            qobject_cast<MainViewController*>(storyboard_.instantiateController(QStringLiteral("ContentVCMF")));
        content_ = content;
        window_->setContentView(content);
        if (content)
            content->loadView();
        placeHeader();
    }

    DataCollection::instance().load();
    observeNotifications();
    updateIconToolbar();
    cleenBackgraund();
}

void WindowController::placeHeader()
{
    auto* header = new HeaderVIew;
    header->setObjectName(QStringLiteral("HeaderVIew"));
    header->setColor2(QColor(72, 71, 79));
    header->setColor1(QColor(36, 34, 47));

    QWidget* contentView = window_->contentView();
    QWidget* frame = contentView ? contentView->parentWidget() : nullptr;
    QWidget* titlebar = nullptr;
    if (frame) {
        for (QWidget* child : childViews(frame)) {
            if (plainClassName(child) == QLatin1String("NSTitlebarContainerView")) {
                const QList<QWidget*> inside = childViews(child);
                titlebar = inside.isEmpty() ? nullptr : inside.first();
                break;
            }
        }
    }
    if (!titlebar) {
        delete header;
        return;
    }
    header->setParent(titlebar);
    header->show();
    maximazeView(header, titlebar);
    // Raising the first child view n − 1 times brings the header, added last, to the back while the
    // others keep their order above it.
    const auto count = childViews(titlebar).size();
    for (qsizetype i = 0; i + 1 < count; ++i)
        childViews(titlebar).first()->raise();
}

void WindowController::observeNotifications()
{
    auto& center = platform::NotificationCenter::defaultCenter();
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
    if (!window_)
        return;
    if (window_->isMinimized())
        window_->showNormal();
    window_->show();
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
    if (view && inMainView)
        new EdgePin(view, inMainView);
}

void WindowController::cleenBackgraund()
{
    for (CellButton* button : {easyLevelBtn.data(), mediumLevelBtn.data(), hardLevelBtn.data()}) {
        if (button)
            button->setImage(QPixmap());
    }
}

void WindowController::updateIconToolbar()
{
    const bool modeMenu = QXData::shared().stateApp() == StateApp::menuClass;
    for (CellButton* button : {easyLevelBtn.data(), mediumLevelBtn.data(), hardLevelBtn.data()}) {
        if (button)
            button->setVisible(modeMenu);
    }
    for (const auto& button : btnArray) {
        if (button)
            button->setText(std::nullopt);
    }
}

}  // namespace wm
