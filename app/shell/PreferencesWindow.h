#pragma once

#include <QDialog>
#include <QPointer>

namespace wm {

class ViewController;

// The window the preferences are shown in: one per opening, titled "Preferences", transient for the main
// window and modal to the whole application without a nested event loop. Escape closes it, and closing
// deletes it with its controller. The controller dresses the window itself when it appears.
class PreferencesWindow : public QDialog {
    Q_OBJECT

public:
    explicit PreferencesWindow(QWidget* mainWindow);

    // Shows `controller`'s view as the window's content; the window owns it.
    void setContentViewController(ViewController* controller);
    [[nodiscard]] ViewController* contentViewController() const { return content_; }

    // Shows the window application-modal and returns at once.
    void open() override;

private:
    QPointer<ViewController> content_;
};

}  // namespace wm
