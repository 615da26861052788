#pragma once

#include <QSlider>
#include <QStyleOptionSlider>

namespace wm {

class SliderCell;

// A slider drawn by its cell.
class CellSlider : public QSlider {
    Q_OBJECT

public:
    explicit CellSlider(QWidget* parent = nullptr);
    explicit CellSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    [[nodiscard]] SliderCell* cell() const { return cell_; }
    // Takes ownership of `cell`.
    void setCell(SliderCell* cell);

    // The slider's value and range as the cell reads them.
    [[nodiscard]] virtual double doubleValue() const { return value(); }
    [[nodiscard]] virtual double minValue() const { return minimum(); }
    [[nodiscard]] virtual double maxValue() const { return maximum(); }

    // The style option the slider draws with.
    [[nodiscard]] QStyleOptionSlider styleOption() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return option;
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SliderCell* cell_ = nullptr;
};

}  // namespace wm
