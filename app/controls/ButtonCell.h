#pragma once

#include "controls/AttributedText.h"

#include <QObject>
#include <QRectF>

class QPainter;

namespace wm {

class CellButton;

// What draws a button's face: its bezel, its image and its title, in that order. A button holds one cell;
// cell classes replace single steps.
class ButtonCell : public QObject {
    Q_OBJECT
    Q_PROPERTY(BackgroundStyle backgroundStyle READ backgroundStyle WRITE setBackgroundStyle)

public:
    // The kind of face the cell's content is drawn on; a dark face gets light titles.
    enum class BackgroundStyle { normal, dark };
    Q_ENUM(BackgroundStyle)

    explicit ButtonCell(QObject* parent = nullptr);

    [[nodiscard]] BackgroundStyle backgroundStyle() const { return backgroundStyle_; }
    void setBackgroundStyle(BackgroundStyle style) { backgroundStyle_ = style; }

    virtual void drawWithFrame(QPainter& painter, const QRectF& frame, CellButton* view);
    virtual void drawBezel(QPainter& painter, const QRectF& frame, CellButton* view);
    virtual void drawImage(QPainter& painter, const QRectF& frame, CellButton* view);
    // Draws the title in `frame` and returns the rectangle its glyphs take.
    virtual QRectF drawTitle(QPainter& painter, const AttributedText& title, const QRectF& frame, CellButton* view);

    // The corner radius of the focus ring the button draws over the cell while it holds the focus.
    [[nodiscard]] virtual qreal focusRingRadius(const CellButton* view) const;

    // Where the image and the title go inside `frame`, by the button's image position.
    [[nodiscard]] QRectF imageRect(const QRectF& frame, const CellButton* view) const;
    [[nodiscard]] QRectF titleRect(const QRectF& frame, const CellButton* view) const;

private:
    BackgroundStyle backgroundStyle_ = BackgroundStyle::normal;
};

}  // namespace wm
