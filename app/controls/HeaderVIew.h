#pragma once

#include <QColor>
#include <QWidget>

namespace wm {

// The title-bar header: a vertical gradient, `color1` along the bottom edge and `color2` along the top.
// Both colours are stored only; they show at the next redraw.
class HeaderVIew : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color1 READ color1 WRITE setColor1)
    Q_PROPERTY(QColor color2 READ color2 WRITE setColor2)

public:
    explicit HeaderVIew(QWidget* parent = nullptr);

    [[nodiscard]] QColor color1() const { return color1_; }
    void setColor1(const QColor& color) { color1_ = color; }
    [[nodiscard]] QColor color2() const { return color2_; }
    void setColor2(const QColor& color) { color2_ = color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color1_;
    QColor color2_;
};

}  // namespace wm
