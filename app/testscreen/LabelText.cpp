/*
 * Copies a styled text onto a label. Font and colour are written just when the text carries them,
 * so a reused label otherwise keeps those it had before.
 */
#include "testscreen/LabelText.h"

#include <QLabel>

namespace wm {

void setLabelText(QLabel* label, const AttributedText& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text.string());
    if (text.font())
        label->setFont(*text.font());
    if (text.foregroundColor()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *text.foregroundColor());
        label->setPalette(palette);
    }
    label->setAlignment(text.alignment().value_or(Qt::AlignLeft) | Qt::AlignVCenter);
}

}  // namespace wm
