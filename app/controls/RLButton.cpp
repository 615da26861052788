#include "controls/RLButton.h"

#include <QMouseEvent>

namespace wm {

RLButton::RLButton(QWidget* parent) : CellButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void RLButton::mousePressEvent(QMouseEvent* event)
{
    if (!fakeEnabled_) {
        event->accept();
        return;
    }
    CellButton::mousePressEvent(event);
}

}  // namespace wm
