#pragma once

#include <QWidget>

namespace wm {

// A screen's controller and its view in one widget. `loadView()` runs `viewDidLoad()` once; every
// presentation of the view runs `viewWillAppear()` (a spontaneous show by the window system does not).
class ViewController : public QWidget {
    Q_OBJECT

public:
    explicit ViewController(QWidget* parent = nullptr);

    [[nodiscard]] QWidget* view() { return this; }
    [[nodiscard]] bool isViewLoaded() const { return viewLoaded_; }
    // Builds the view on first use and runs viewDidLoad(); later calls do nothing.
    void loadView();

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool viewLoaded_ = false;
};

}  // namespace wm
