#pragma once

#include "kit/ViewController.h"

#include <QList>
#include <QPointer>

class QStackedWidget;

namespace wm {

// A tab controller over a stacked widget: one child controller per tab, no tab bar.
class TabViewController : public ViewController {
    Q_OBJECT
    Q_PROPERTY(int selectedTabViewItemIndex READ selectedTabViewItemIndex WRITE setSelectedTabViewItemIndex)

public:
    explicit TabViewController(QWidget* parent = nullptr);

    // Takes ownership of `controller` and loads its view.
    void addChildViewController(ViewController* controller);
    [[nodiscard]] QList<ViewController*> childViewControllers() const;
    [[nodiscard]] int count() const;

    [[nodiscard]] int selectedTabViewItemIndex() const;
    // An index outside the tabs changes nothing.
    void setSelectedTabViewItemIndex(int index);

    [[nodiscard]] QStackedWidget* tabView() const { return stack_; }

signals:
    void selectedTabChanged(int index);

private:
    QStackedWidget* stack_;
};

}  // namespace wm
