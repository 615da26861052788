/*
 * Draws a slider's groove and handle through the widget's style and reads the slider's values by
 * way of the cell's QObject parent. drawWithFrame() paints the bar first and the knob over it;
 * both steps are virtual, so a subclass can replace one and keep the other. The values and the
 * style option are fetched from the slider at the time of the call, not stored here.
 */
#include "controls/SliderCell.h"

#include "controls/CellSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace wm {

SliderCell::SliderCell(QObject* parent) : QObject(parent) {}

CellSlider* SliderCell::controlView() const
{
    // The parent is the link to the slider: without one, or with one that is no CellSlider, this
    // is null and the value getters answer 0.
    return qobject_cast<CellSlider*>(parent());
}

double SliderCell::doubleValue() const
{
    const CellSlider* view = controlView();
    return view ? view->doubleValue() : 0.0;
}

double SliderCell::minValue() const
{
    const CellSlider* view = controlView();
    return view ? view->minValue() : 0.0;
}

double SliderCell::maxValue() const
{
    const CellSlider* view = controlView();
    return view ? view->maxValue() : 0.0;
}

QRectF SliderCell::barRect(const CellSlider* view) const
{
    const QStyleOptionSlider option = view->styleOption();
    return QRectF(view->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, view));
}

void SliderCell::drawWithFrame(QPainter& painter, const QRectF&, CellSlider* view)
{
    drawBar(painter, barRect(view), view->orientation() == Qt::Vertical);
    drawKnob(painter, view);
}

// The rectangle and the flag go unused here, since the style works out the groove from the option;
// they serve overriding classes.
void SliderCell::drawBar(QPainter& painter, const QRectF&, bool)
{
    const CellSlider* view = controlView();
    if (!view)
        return;
    QStyleOptionSlider option = view->styleOption();
    option.subControls = QStyle::SC_SliderGroove;
    view->style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, view);
}

void SliderCell::drawKnob(QPainter& painter, CellSlider* view)
{
    QStyleOptionSlider option = view->styleOption();
    option.subControls = QStyle::SC_SliderHandle;
    // Styles commonly test the active sub-control together with the sunken state before they draw
    // a pressed handle, so both are set.
    if (view->isSliderDown()) {
        option.activeSubControls = QStyle::SC_SliderHandle;
        option.state |= QStyle::State_Sunken;
    }
    view->style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, view);
}

}  // namespace wm
