#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QWidget;

namespace brevalo {

// The keyboard of a window while its splash screen covers it: no key pressed on the window reaches a
// control beneath the splash, and none is kept for later. Once the close button is offered, Tab gives it
// the keyboard, Space on it closes the splash, and so does Escape wherever the keyboard is. When the splash
// goes, the control that had the keyboard before the close button took it has it again.
class SplashKeyboard : public QObject {
    Q_OBJECT

public:
    // `view` is the splash's root view, `closeButton` its close button; `close` runs on Escape.
    SplashKeyboard(QWidget* view, QAbstractButton* closeButton, std::function<void()> close, QObject* parent = nullptr);
    ~SplashKeyboard() override;

    // The splash covers `window` from now on; calling it again changes nothing.
    void cover(QWidget* window);
    // The splash has gone: the window's keys reach its controls again.
    void uncover();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool closeOffered() const;
    [[nodiscard]] bool onSplash(const QWidget* widget) const;
    void focusCloseButton();

    QPointer<QWidget> view_;
    QPointer<QAbstractButton> closeButton_;
    std::function<void()> close_;
    QPointer<QWidget> window_;
    // The control beneath that had the keyboard when the close button took it.
    QPointer<QWidget> returnTo_;
    bool covering_ = false;
};

}  // namespace brevalo
