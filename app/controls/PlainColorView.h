#pragma once

#include <QColor>
#include <QWidget>

namespace wm {

// `colorView`: a panel that paints `Color` over its whole bounds. Setting `Color` requests no redraw.
// (Its file name keeps it apart from ColorView on file systems that ignore case.)
class colorView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE setColor)

public:
    explicit colorView(QWidget* parent = nullptr);

    [[nodiscard]] QColor Color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_ = Qt::white;
};

}  // namespace wm
