#pragma once

#include "controls/BackingLayer.h"

#include <QPixmap>
#include <QWidget>

namespace wm {

// A divider line. Once layer-backed it draws its pattern picture tiled over its rounded bounds; before
// that it draws nothing.
class ChalkLine : public QWidget {
    Q_OBJECT

public:
    explicit ChalkLine(QWidget* parent = nullptr);

    void makeLayerBacked() { layer_.makeBacked(); }
    [[nodiscard]] const BackingLayer& layer() const { return layer_; }
    // Each does nothing while the line has no backing layer.
    void setCornerRadius(qreal radius);
    void setPattern(const QPixmap& pattern);
    [[nodiscard]] QPixmap pattern() const { return pattern_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BackingLayer layer_;
    QPixmap pattern_;
};

}  // namespace wm
