/*
 * Paints a button's bezel as a top-to-bottom gradient in a rounded rectangle and draws its title
 * in a fixed style. restyledTitle() sets colour, alignment, shadow and font on a copy, so the
 * caller's text stays as it was, and drawTitle() hands that copy to ButtonCell, whose drawn
 * rectangle it returns.
 */
#include "controls/gradientColorCell.h"

#include "controls/AttributedString.h"
#include "controls/FontBook.h"
#include "controls/Painting.h"

#include <QPainter>

namespace wm {

gradientColorCell::gradientColorCell(QObject* parent) : ButtonCell(parent) {}

void gradientColorCell::drawBezel(QPainter& painter, const QRectF& frame, CellButton*)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    fillGradient(painter, roundedPath(frame, cornerRadius_), color1_, color2_, frame.topLeft(), frame.bottomLeft());
    painter.restore();
}

AttributedText gradientColorCell::restyledTitle(const AttributedText& title) const
{
    AttributedText styled = title;
    styled.setForegroundColor(titleDefaultColor_);
    styled.setAlignment(Qt::AlignHCenter);
    styled.setShadow(AttributedString::titleShadow());
    // When the bundle does not yield the font, the system font stands in at the same size.
    styled.setFont(
        AttributedString::fontFromBundle(QStringLiteral("BebasNeue Bold"), 19).value_or(FontBook::systemFont(19)));
    return styled;
}

QRectF gradientColorCell::drawTitle(QPainter& painter, const AttributedText& title, const QRectF& frame,
                                    CellButton* view)
{
    painter.save();
    const QRectF drawn = ButtonCell::drawTitle(painter, restyledTitle(title), frame, view);
    painter.restore();
    return drawn;
}

}  // namespace wm
