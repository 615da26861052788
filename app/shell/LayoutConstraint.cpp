/*
 * Presents a box layout's bottom margin as a settable constant, leaving the other three margins
 * alone.
 */
#include "shell/LayoutConstraint.h"

#include <QBoxLayout>

#include <cmath>

namespace wm {

LayoutConstraint::LayoutConstraint(QBoxLayout* layout, double constant, QObject* parent)
    : QObject(parent), layout_(layout)
{
    setConstant(constant);
}

void LayoutConstraint::setConstant(double constant)
{
    constant_ = constant;
    if (!layout_)
        return;
    QMargins margins = layout_->contentsMargins();
    // Margins are whole pixels: 10.4 becomes 10 and 10.5 becomes 11, while constant() still
    // returns the unrounded value.
    margins.setBottom(int(std::lround(constant)));
    layout_->setContentsMargins(margins);
}

}  // namespace wm
