#pragma once

#include <QColor>
#include <QRectF>

#include <optional>

class QPainter;

namespace wm {

// What a backing layer gives a view: a background, rounded corners that also clip the view's drawing, and
// a border over it. Views hold one and paint through a BackingLayer::Scope. Until the view is made
// layer-backed the layer paints nothing, and setters that only act "when the view has a layer" leave it
// alone.
class BackingLayer {
public:
    [[nodiscard]] bool isBacked() const { return backed_; }
    void makeBacked() { backed_ = true; }

    [[nodiscard]] const std::optional<QColor>& backgroundColor() const { return background_; }
    [[nodiscard]] qreal cornerRadius() const { return cornerRadius_; }
    [[nodiscard]] qreal borderWidth() const { return borderWidth_; }
    [[nodiscard]] QColor borderColor() const { return borderColor_; }

    // These write to the layer only when the view is layer-backed; each returns whether it did.
    bool setBackgroundColor(const QColor& color);
    bool setCornerRadius(qreal radius);
    bool setBorderWidth(qreal width);
    bool setBorderColor(const QColor& color);
    // These make the view layer-backed first, then write.
    void backWithCornerRadius(qreal radius);
    void backWithBorderWidth(qreal width);
    void backWithBorderColor(const QColor& color);

    // Paints the background and clips the painter to the rounded bounds on construction; restores the
    // painter and paints the border on destruction.
    class Scope {
    public:
        Scope(QPainter& painter, const BackingLayer& layer, const QRectF& bounds);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        QPainter& painter_;
        const BackingLayer& layer_;
        QRectF bounds_;
    };

private:
    bool backed_ = false;
    std::optional<QColor> background_;
    qreal cornerRadius_ = 0;
    qreal borderWidth_ = 0;
    QColor borderColor_ = Qt::transparent;
};

}  // namespace wm
