#pragma once

#include "controls/BackingLayer.h"

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <optional>

namespace wm {

// A panel filled with `color`, with a fixed dark separator 394 points above its bottom edge. `color` and
// `cornerRadius` write through to the backing layer and request no redraw.
class ColoredView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)

public:
    explicit ColoredView(QWidget* parent = nullptr);

    std::optional<QPointF> mouseDownLocation;

    [[nodiscard]] QColor color() const { return color_; }
    void setColor(const QColor& color);
    [[nodiscard]] qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);

    [[nodiscard]] const BackingLayer& layer() const { return layer_; }

    // The separator in widget coordinates for a view `height` high: its fixed place measured from the
    // bottom edge, turned downwards.
    [[nodiscard]] static QRectF separatorRect(qreal height);
    static const QColor kSeparatorColor;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BackingLayer layer_;
    QColor color_;
    qreal cornerRadius_ = 0;
};

}  // namespace wm
