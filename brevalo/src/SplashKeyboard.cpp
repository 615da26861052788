#include "SplashKeyboard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace brevalo {

SplashKeyboard::SplashKeyboard(QWidget* view, QAbstractButton* closeButton, std::function<void()> close,
                               QObject* parent)
    : QObject(parent), view_(view), closeButton_(closeButton), close_(std::move(close))
{
}

SplashKeyboard::~SplashKeyboard()
{
    if (covering_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void SplashKeyboard::cover(QWidget* window)
{
    window_ = window;
    if (covering_ || !QCoreApplication::instance())
        return;
    covering_ = true;
    returnTo_ = nullptr;
    // Every key of the window passes here first, whichever control has the keyboard.
    QCoreApplication::instance()->installEventFilter(this);
}

void SplashKeyboard::uncover()
{
    if (!covering_)
        return;
    covering_ = false;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    QWidget* focus = window_ ? window_->focusWidget() : nullptr;
    QWidget* back = returnTo_;
    returnTo_ = nullptr;
    // Without a control to go back to, hiding the splash hands the keyboard on as the window's Tab does.
    if (focus && onSplash(focus) && back && back->window() == window_ && back->isVisible() && back->isEnabled())
        back->setFocus(Qt::OtherFocusReason);
}

bool SplashKeyboard::onSplash(const QWidget* widget) const
{
    return view_ && (widget == view_ || view_->isAncestorOf(widget));
}

bool SplashKeyboard::closeOffered() const
{
    return view_ && closeButton_ && !view_->isHidden() && closeButton_->isVisibleTo(view_) && closeButton_->isEnabled();
}

void SplashKeyboard::focusCloseButton()
{
    QWidget* current = window_ ? window_->focusWidget() : nullptr;
    if (current && !onSplash(current))
        returnTo_ = current;
    closeButton_->setFocus(Qt::TabFocusReason);
}

bool SplashKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::InputMethod)
        return false;
    if (!covering_ || !window_ || !view_ || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != window_)
        return false;
    // What the splash lies over: the window itself (when no control has the keyboard) and its host view.
    // The window's other parts (a menu bar, say) keep their keys.
    const QWidget* host = view_->parentWidget();
    const bool splash = onSplash(target);
    if (!splash && target != window_ && !(host && (target == host || host->isAncestorOf(target))))
        return false;
    if (type == QEvent::InputMethod)
        return true;

    const auto* key = static_cast<QKeyEvent*>(event);
    if (target == closeButton_ && key->key() == Qt::Key_Space)
        return false;  // the button presses, and clicks on the release
    if (type == QEvent::KeyPress && closeOffered()) {
        switch (key->key()) {
        case Qt::Key_Escape:
            if (close_)
                close_();
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // The close button is the splash's one stop.
            if (target != closeButton_)
                focusCloseButton();
            break;
        default:
            break;
        }
    }
    return true;
}

}  // namespace brevalo
