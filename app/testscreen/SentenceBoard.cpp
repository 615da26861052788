#include "testscreen/LevelsTestViewController.h"

namespace wm {

void LevelsTestViewController::generateDndObjects(bool isDnD)
{
    if (isDnD)
        return;
    dropResult.clear();
    questionDragDrop_->show();
    answerOkButton_->show();
}

}  // namespace wm
