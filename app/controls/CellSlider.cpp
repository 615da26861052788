#include "controls/CellSlider.h"

#include "controls/SliderCell.h"

#include <QPainter>

namespace wm {

CellSlider::CellSlider(QWidget* parent) : CellSlider(Qt::Horizontal, parent) {}

CellSlider::CellSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent), cell_(new SliderCell(this))
{
}

void CellSlider::setCell(SliderCell* cell)
{
    if (!cell || cell == cell_)
        return;
    delete cell_;
    cell_ = cell;
    cell_->setParent(this);
    update();
}

void CellSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    cell_->drawWithFrame(painter, QRectF(rect()), this);
}

}  // namespace wm
