#pragma once

#include "controls/BackingLayer.h"

#include <QPixmap>
#include <QWidget>

namespace wm {

// An image view: draws its picture scaled up or down into its bounds, keeping the picture's proportions,
// centred. `cornerRadius` makes the view layer-backed and rounds its corners, also on every assignment of
// the same value.
class Image : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap image READ image WRITE setImage)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)

public:
    explicit Image(QWidget* parent = nullptr);

    [[nodiscard]] QPixmap image() const { return image_; }
    // A null picture leaves the view empty.
    void setImage(const QPixmap& image);

    [[nodiscard]] qreal cornerRadius() const { return layer_.cornerRadius(); }
    void setCornerRadius(qreal radius);

    [[nodiscard]] const BackingLayer& layer() const { return layer_; }

    // Where a picture of `imageSize` lands in `bounds`.
    [[nodiscard]] static QRectF fittedRect(const QSizeF& imageSize, const QRectF& bounds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap image_;
    BackingLayer layer_;
};

}  // namespace wm
