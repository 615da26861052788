#pragma once

// The small drawing widgets of the splash screen (the banner's picture view is BannerImageView.h).

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QPainter;

namespace brevalo {

// The splash's root: its colour with rounded bottom corners (the top corners sit beyond the top edge).
class ColoredView : public QWidget {
    Q_OBJECT
public:
    explicit ColoredView(QWidget* parent = nullptr);
    [[nodiscard]] QColor color() const { return color_; }
    void setColor(const QColor& color);
    static constexpr double kCornerRadius = 6.0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_ = Qt::white;
};

// A picture drawn by one of the platform's image-scaling rules: 0 scales down proportionally (never
// up), 1 stretches to the bounds, 2 keeps the size, 3 scales up or down proportionally. Centred.
class ScaledImageView : public QWidget {
    Q_OBJECT
public:
    explicit ScaledImageView(QWidget* parent = nullptr);
    [[nodiscard]] QImage image() const { return image_; }
    void setImage(const QImage& image);
    [[nodiscard]] unsigned int imageScaling() const { return scaling_; }
    void setImageScaling(unsigned int scaling);
    [[nodiscard]] static QRectF targetRect(const QSizeF& image, const QRectF& bounds, unsigned int scaling);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    unsigned int scaling_ = 0;
};

// A round button showing only its picture, clipped to the oval inside its bounds; while it holds the
// keyboard focus a ring runs along the inside of the oval.
class CloseButtonCell : public QAbstractButton {
    Q_OBJECT
public:
    explicit CloseButtonCell(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    [[nodiscard]] QSize sizeHint() const override { return {36, 36}; }

    static constexpr QColor kFocusRingColor{236, 234, 242};
    static constexpr QColor kFocusRingInnerColor{24, 23, 29};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static void paintFocusRing(QPainter& painter, const QRectF& frame);

    QImage image_;
};

// A button whose fill and title colour follow its state: disabled, else pressed, else default.
class ColoredButtonCell : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColoredButtonCell(QWidget* parent = nullptr);

    double cornerRadius = 6.0;
    QColor defaultColor = QColor(255, 255, 255, 200);
    QColor highlightedColor = QColor(220, 220, 220, 230);
    QColor disabledColor = QColor(200, 200, 200, 120);
    QColor titleDefaultColor = Qt::black;
    QColor titleHighlightedColor = Qt::black;
    QColor titleDisabledColor = Qt::gray;
    bool circle = false;
    // Pictures shown instead of a title for the unchecked and the checked state.
    QImage image;
    QImage checkedImage;

    [[nodiscard]] QColor bezelColor() const;
    [[nodiscard]] QColor titleColor() const;
    [[nodiscard]] QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Paints the latest video frame with its aspect kept, as a plain widget so that the controls placed
// above it stay visible.
class VideoFrameView : public QWidget {
    Q_OBJECT
public:
    explicit VideoFrameView(QWidget* parent = nullptr);
    void setFrame(const QImage& frame);
    void clear();
    [[nodiscard]] QImage frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
};

}  // namespace brevalo
