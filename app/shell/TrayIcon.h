#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QSystemTrayIcon;

namespace wm {

class AppDelegate;

// The program's icon in the system tray, where there is one: a click reopens the window; its menu is
// the delegate's dock menu and "Quit Wordmere".
class TrayIcon : public QObject {
    Q_OBJECT

public:
    explicit TrayIcon(AppDelegate& delegate, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Null where no tray exists.
    [[nodiscard]] QSystemTrayIcon* icon() const { return icon_; }
    // Fills `menu` afresh: the dock menu's items, then "Quit Wordmere".
    void fillMenu(QMenu* menu);

private:
    AppDelegate& delegate_;
    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
};

}  // namespace wm
