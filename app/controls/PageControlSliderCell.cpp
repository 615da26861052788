/*
 * Lays out and paints a centred row of dots, taking the answers from the PageControl and the
 * current question from its own number. layoutDots decides both geometry and colour, and
 * drawWithFrame only paints its result. The colour and spacing setters repaint through the
 * attached view, while a caller that changes the question number must request the redraw itself.
 */
#include "controls/PageControlSliderCell.h"

#include "controls/PageControl.h"
#include "controls/SystemColors.h"

#include <QPainter>

namespace wm {

PageControlSliderCell::PageControlSliderCell(QObject* parent)
    : SliderCell(parent), defaultColor_(selectedControlColor()), selectedColor_(alternateSelectedControlColor()),
      inactiveColor_(selectedControlColor())
{
}

void PageControlSliderCell::redrawControl()
{
    // A cell that has no view yet just keeps the new value.
    if (CellSlider* view = controlView())
        view->update();
}

void PageControlSliderCell::setDefaultColor(const QColor& color)
{
    defaultColor_ = color;
    redrawControl();
}

void PageControlSliderCell::setSelectedColor(const QColor& color)
{
    selectedColor_ = color;
    redrawControl();
}

void PageControlSliderCell::setInactiveColor(const QColor& color)
{
    inactiveColor_ = color;
    redrawControl();
}

void PageControlSliderCell::setDistanceMultipler(double multiplier)
{
    dotSpacing_ = multiplier;
    redrawControl();
}

std::vector<PageControlSliderCell::Dot> PageControlSliderCell::layoutDots(int count, QSizeF size) const
{
    std::vector<Dot> dots;
    if (count <= 0)
        return dots;
    const auto* control = qobject_cast<const PageControl*>(controlView());
    const double n = count;
    const double m = n - 1;
    const double w = size.width() - 4;
    const double h = size.height() - 2;
    const double s = dotSpacing_;
    // The row is n dots and n - 1 gaps of s diameters each, so the width allows w / (n + m * s),
    // capped by the height. Ten dots with s = 1 in a 204 by 12 view: w = 200 and h = 10, 200 / 19
    // is about 10.5, so d = 10. The total is then 190, the first dot starts at 2 + 10 / 2 = 7 and
    // the next at 27.
    const double d = qMin(w / (n + m * s), h);
    const double total = d * n + d * s * m;
    double x = 2 + (qMax(w, total) - qMin(w, total)) / 2;
    dots.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // A dot without an entry counts as an open question.
        const Answer answer = control && i < control->array().size() ? control->array().at(i) : Answer::notanswered;
        QColor color;
        // The current question stands out only while it is open; once answered it takes the
        // inactive colour like the other answered ones.
        if (i == intValue_ && answer == Answer::notanswered)
            color = selectedColor_;
        else if (answer == Answer::notanswered)
            color = defaultColor_;
        else
            color = inactiveColor_;
        dots.push_back({QRectF(x, 0, d, d), color});
        x = x + d + d * s;
    }
    return dots;
}

void PageControlSliderCell::drawWithFrame(QPainter& painter, const QRectF&, CellSlider* view)
{
    const auto* control = qobject_cast<const PageControl*>(view);
    if (!control)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The tick mark count sets the number of dots, not the length of the answer list, and the
    // view's full size is used instead of the frame passed in.
    for (const Dot& dot : layoutDots(control->numberOfTickMarks(), QSizeF(view->size()))) {
        painter.setBrush(dot.color);
        painter.drawEllipse(dot.rect);
    }
    painter.restore();
}

}  // namespace wm
