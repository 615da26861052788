#pragma once

#include "controls/AttributedText.h"
#include "controls/BackingLayer.h"

#include <QPixmap>
#include <QPushButton>

namespace wm {

class ButtonCell;

// A push button drawn by its cell, with an image, an attributed title and a backing layer. The button
// classes of the interface derive from it and add drawing steps around the cell's.
class CellButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap image READ image WRITE setImage)
    Q_PROPERTY(ImagePosition imagePosition READ imagePosition WRITE setImagePosition)
    Q_PROPERTY(bool bordered READ isBordered WRITE setBordered)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(int tag READ tag WRITE setTag)

public:
    // imageOverlaps: the image centred behind the centred title.
    enum class ImagePosition { noImage = 0, imageOnly = 1, imageLeft = 2, imageRight = 3, imageOverlaps = 6 };
    Q_ENUM(ImagePosition)

    explicit CellButton(QWidget* parent = nullptr);

    [[nodiscard]] QPixmap image() const { return image_; }
    void setImage(const QPixmap& image);
    // The image's own size in logical pixels, or 0×0 without an image.
    [[nodiscard]] QSizeF imageSize() const;

    [[nodiscard]] ImagePosition imagePosition() const { return imagePosition_; }
    void setImagePosition(ImagePosition position);

    [[nodiscard]] bool isBordered() const { return bordered_; }
    void setBordered(bool bordered);

    [[nodiscard]] QString title() const { return title_.string(); }
    // A plain title, drawn in the button's font and text colour.
    void setTitle(const QString& title);
    [[nodiscard]] const AttributedText& attributedTitle() const { return title_; }
    void setAttributedTitle(const AttributedText& title);
    // The title's width as the button draws it.
    [[nodiscard]] qreal attributedTitleWidth() const;

    [[nodiscard]] ButtonCell* cell() const { return cell_; }
    // Takes ownership of `cell`.
    void setCell(ButtonCell* cell);

    [[nodiscard]] const BackingLayer& layer() const { return layer_; }

    // A number that tells buttons of one action apart (a mode, a class, an answer tile).
    [[nodiscard]] int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The button's own drawing inside its layer; the base draws the cell. `dirty` is the area to redraw.
    virtual void drawFace(QPainter& painter, const QRect& dirty);

    BackingLayer layer_;

private:
    QPixmap image_;
    ImagePosition imagePosition_ = ImagePosition::imageLeft;
    bool bordered_ = true;
    AttributedText title_;
    ButtonCell* cell_ = nullptr;
    int tag_ = 0;
};

}  // namespace wm
