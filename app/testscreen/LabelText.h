#pragma once

#include "controls/AttributedText.h"

class QLabel;

namespace wm {

// Writes a styled text to a label as plain text: the label takes the text's font, colour and alignment
// (centred vertically). Content never becomes markup.
void setLabelText(QLabel* label, const AttributedText& text);

}  // namespace wm
