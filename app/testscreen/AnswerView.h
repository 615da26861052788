#pragma once

#include <QWidget>

class QLabel;

namespace wm {

class Image;
class RLButton;

// A choice tile: the background picture, the choice text over it and, on top, the transparent button
// whose tag (1 to 4) names the tile.
class AnswerView : public QWidget {
    Q_OBJECT

public:
    explicit AnswerView(int tag, QWidget* parent = nullptr);

    Image* answerImage;
    QLabel* answerLabel;
    RLButton* answerButton;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace wm
