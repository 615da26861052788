#include "controls/RLButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace wm {

RLButton::RLButton(QWidget* parent) : CellButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

void RLButton::mousePressEvent(QMouseEvent* event)
{
    if (!fakeEnabled_) {
        event->accept();
        return;
    }
    CellButton::mousePressEvent(event);
}

void RLButton::keyPressEvent(QKeyEvent* event)
{
    // A closed tile keeps the key that would press it; Tab and the rest go on as usual.
    if (!fakeEnabled_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)) {
        event->accept();
        return;
    }
    CellButton::keyPressEvent(event);
}

}  // namespace wm
