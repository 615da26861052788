#pragma once

#include <QScrollBar>

namespace wm {

// A scroll bar that draws only its knob: no track, no arrows.
class Scroller : public QScrollBar {
    Q_OBJECT

public:
    explicit Scroller(QWidget* parent = nullptr);
    explicit Scroller(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace wm
