#pragma once

#include "controls/SliderCell.h"

#include <QColor>

namespace wm {

// The volume sliders' cell: a thin rounded grey track with a blue part from the left end up to the value.
// The knob and all behaviour stay the slider's.
class PreferencesSlider : public SliderCell {
    Q_OBJECT

public:
    explicit PreferencesSlider(QObject* parent = nullptr);

    static const QColor kTrackColor;
    static const QColor kFillColor;

    // The blue part's width: the value's share of the slider's width less 8; 0 for an empty range.
    [[nodiscard]] double fillWidth() const;

    void drawBar(QPainter& painter, const QRectF& rect, bool flipped) override;
};

}  // namespace wm
