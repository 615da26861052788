#pragma once

#include "controls/ButtonCell.h"

namespace wm {

// The face of the test screen's buttons: the image stretched over the whole button with the title centred
// on it, a shade while pressed and a faded face while disabled. A button without image or title is a
// transparent press area (the choice tiles). The button's focus ring follows the shade's corners.
class PictureButtonCell : public ButtonCell {
    Q_OBJECT

public:
    explicit PictureButtonCell(QObject* parent = nullptr);

    void drawWithFrame(QPainter& painter, const QRectF& frame, CellButton* view) override;
    [[nodiscard]] qreal focusRingRadius(const CellButton* view) const override;
};

}  // namespace wm
