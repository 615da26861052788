#pragma once

#include "engine/AnswerReview.h"

#include <QFont>
#include <QTextCharFormat>

class QTextEdit;

namespace wm {

// Writes the review lists of the results scene into their text views. Every segment goes in as plain
// characters with a character format of its own, so a typed answer such as "<i>x</i>" shows as typed.
namespace ReviewText {

inline const QString kFontName = QStringLiteral("SF-Text-Regular");
inline constexpr qreal kTabStopDistance = 28;

// The review font at `pixelSize`, or the system font of that size when the font file is missing.
[[nodiscard]] QFont font(qreal pixelSize);
[[nodiscard]] QTextCharFormat format(ReviewStyle style);

// Makes `view` a read-only review view: justified, tab stops every 28 pixels.
void prepare(QTextEdit& view);
// Empties both views, then writes each list into its view.
void write(QTextEdit& wrongView, QTextEdit& rightView, const Review& review);

}  // namespace ReviewText

}  // namespace wm
