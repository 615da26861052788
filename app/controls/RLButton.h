#pragma once

#include "controls/CellButton.h"

namespace wm {

// An answer tile: a push button that swallows mouse presses and Space while `fakeEnabled` is false yet
// keeps its enabled look. It takes the keyboard focus by Tab (a click leaves the focus where it is).
class RLButton : public CellButton {
    Q_OBJECT
    Q_PROPERTY(bool fakeEnabled READ fakeEnabled WRITE setFakeEnabled)

public:
    explicit RLButton(QWidget* parent = nullptr);

    [[nodiscard]] bool fakeEnabled() const { return fakeEnabled_; }
    void setFakeEnabled(bool enabled) { fakeEnabled_ = enabled; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool fakeEnabled_ = true;
};

}  // namespace wm
