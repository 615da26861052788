#pragma once

#include "kit/ViewController.h"

class QCheckBox;
class QPushButton;

namespace wm {

class CellSlider;

// The preferences: the two volumes, the welcome option and the link to the maker's other programs.
// A new controller is made for every opening; it dresses the window it is shown in, loads its controls
// each time it is about to appear, and writes every change through at once.
class PreferencesViewController : public ViewController {
    Q_OBJECT

public:
    explicit PreferencesViewController(QWidget* parent = nullptr);

    CellSlider* soundSlider;
    CellSlider* musicSlider;
    // The welcome option's checkbox (the outlet); checkShowWelcome(sender) is its action.
    [[nodiscard]] QCheckBox* checkShowWelcome() const { return checkShowWelcome_; }
    [[nodiscard]] QPushButton* moreAppsButton() const { return moreAppsButton_; }

    // The title bar's header, laid into the window's top strip behind all but its front-most view.
    void addColorHeader();
    // Pins `view` to the four edges of `inMainView`.
    void maximazeView(QWidget* view, QWidget* inMainView);

    // The actions; they act on the learner's changes only.
    void checkShowWelcome(QObject* sender);
    void soundVolumeSlider(QObject* sender);
    void musicVolumeSlider(QObject* sender);
    void moreApps(QObject* sender);

    // The height of the strip the window gets above the controls.
    static constexpr int kStripHeight = 28;

protected:
    void viewWillAppear() override;
    void viewDidAppear() override;

private:
    // Gives the window its top strip (a title-bar container holding the title-bar view) once.
    void installTitlebar();
    // Title and close button only, fixed size, the dark appearance.
    void dressWindow(QWidget* window);

    QCheckBox* checkShowWelcome_;
    QPushButton* moreAppsButton_;
};

}  // namespace wm
