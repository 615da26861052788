/*
 * Keeps a single image child spread over the widget by giving it the full rectangle again on each
 * resize.
 */
#include "testscreen/ImageQuestionView.h"

#include "testscreen/Image.h"

#include <QResizeEvent>

namespace wm {

ImageQuestionView::ImageQuestionView(QWidget* parent) : QWidget(parent), imageQuestion(new Image(this))
{
    imageQuestion->setObjectName(QStringLiteral("imageQuestion"));
}

void ImageQuestionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    imageQuestion->setGeometry(rect());
}

}  // namespace wm
