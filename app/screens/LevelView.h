#pragma once

#include "controls/ColorView.h"

#include <QList>
#include <QString>

#include <optional>

class QLabel;

namespace wm {

class ProgressBar;
class TileButton;

// A mode tile of the mode menu: the mode's name and picture, and the average of its five class results
// as a bar and as a whole-number percentage. Assigning `text` (a mode name) fills it from the store. Its
// panel is a coloured view: `color` and `cornerRadius` reach the layer when it has one and redraw it.
class LevelView : public ColorView {
    Q_OBJECT

public:
    explicit LevelView(QWidget* parent = nullptr);

    QLabel* levelNameLabel;
    QLabel* levelImage;
    ProgressBar* progressLevel;
    QLabel* progressPercentLevel;

    [[nodiscard]] const std::optional<QString>& text() const { return text_; }
    // Every assignment reloads the tile, also of the same name.
    void setText(const std::optional<QString>& text);

    // Fills the tile for `text`.
    void loadView();

    // The tile's button, which the mode menu tags and wires.
    [[nodiscard]] TileButton* button() const { return button_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<QString> text_;
    TileButton* button_;
};

// The mode's average as the tile reads it: the scores summed in list order and divided by 5, all in
// 32-bit floats, then widened.
[[nodiscard]] double modeAverage(const QList<float>& scores);
// The smallest whole number not below the average, then " %".
[[nodiscard]] QString modeAverageText(double average);
// The shortest decimal that reads back as the same double, with ".0" after a whole number.
[[nodiscard]] QString shortestDecimal(double value);

}  // namespace wm
