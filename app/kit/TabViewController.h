#pragma once

#include "kit/ViewController.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <vector>

class QStackedWidget;

namespace wm {

// A tab controller over a stacked widget: one child controller per tab, no tab bar. A tab may be given
// as a way to make its controller: it is then made when the tab is first selected, or when
// makePendingChildViewControllers() is called, whichever comes first.
class TabViewController : public ViewController {
    Q_OBJECT
    Q_PROPERTY(int selectedTabViewItemIndex READ selectedTabViewItemIndex WRITE setSelectedTabViewItemIndex)

public:
    explicit TabViewController(QWidget* parent = nullptr);

    using MakeController = std::function<ViewController*()>;

    // Takes ownership of `controller` and loads its view.
    void addChildViewController(ViewController* controller);
    // A tab whose controller `make` makes later; the tab holds an empty page until then.
    void addChildViewController(MakeController make);
    // Makes the controllers of the tabs that have none yet, in the order of the tabs.
    void makePendingChildViewControllers();
    // The tabs' controllers, null for a tab whose controller has not been made.
    [[nodiscard]] QList<ViewController*> childViewControllers() const;
    [[nodiscard]] int count() const;

    [[nodiscard]] int selectedTabViewItemIndex() const;
    // An index outside the tabs changes nothing.
    void setSelectedTabViewItemIndex(int index);

    [[nodiscard]] QStackedWidget* tabView() const { return stack_; }

signals:
    void selectedTabChanged(int index);
    // The controller of tab `index` has been made, in the place of the empty page.
    void childViewControllerMade(int index, wm::ViewController* controller);

private:
    void makeChildViewController(int index);

    QStackedWidget* stack_;
    std::vector<MakeController> pending_;  // one per tab, empty once the tab has its controller
};

}  // namespace wm
