#pragma once

#include "screens/MenuLayout.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace wm {

class ProgressBar;
class TileButton;

// A class tile of the class menu: the class's name, best percentage, grade and bar, a block picture and
// a lock over it while the class is closed, and the button that starts the class's test. The class menu
// fills every field.
class ClassView : public QWidget {
    Q_OBJECT

public:
    explicit ClassView(QWidget* parent = nullptr);

    QLabel* gradeLabel;
    QLabel* classLabel;
    QLabel* rightPercentLabel;
    QLabel* blockImage;
    TileButton* button;
    QLabel* lockImage;
    ProgressBar* progressView;
    // True: the class is open. Only the class menu writes it.
    std::optional<bool> lock = false;

    static constexpr int kWidth = menuLayout::classTile.width();
    static constexpr int kHeight = menuLayout::classTile.height();

    // The button's action: hands the class number on, and asks for the test when the class is open.
    void startTestLevel(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

}  // namespace wm
