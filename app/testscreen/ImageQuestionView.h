#pragma once

#include <QWidget>

namespace wm {

class Image;

// A question picture's holder: one image view over its whole bounds.
class ImageQuestionView : public QWidget {
    Q_OBJECT

public:
    explicit ImageQuestionView(QWidget* parent = nullptr);

    Image* imageQuestion;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace wm
