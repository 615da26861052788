#pragma once

#include <QColor>
#include <QRect>

// The fixed layout of the test screen in logical pixels. The screen fills the window's content between the
// title strip and the banner: 1000 × 548.
namespace wm::layout {

inline constexpr QSize screen{1000, 548};
// The dark board the whole screen is drawn on.
inline const QColor boardColor{34, 43, 48};

// Top of the question page.
inline constexpr QRect classLabel{20, 10, 240, 40};
inline constexpr QRect numberQuestionLabel{350, 10, 300, 40};
inline constexpr QRect pageControl{150, 54, 700, 20};

// The three question panels share one place; the label of each runs along its top.
inline constexpr QRect questionPanel{20, 82, 960, 250};
inline constexpr QRect panelLabel{0, 0, 960, 56};
inline constexpr QRect imageQuestionView0{40, 5, 240, 240};
inline constexpr QRect questionLabelBP{310, 0, 630, 250};
inline constexpr int fourPicturesTop = 62;
inline constexpr int fourPicturesSide = 180;
inline constexpr int fourPicturesGap = 40;
inline constexpr QRect lootBox{140, 62, 680, 180};

// The choice tiles, two by two.
inline constexpr QRect answerFourVariant{180, 350, 640, 140};
inline constexpr QSize tile{300, 60};
inline constexpr int tileColumnGap = 40;
inline constexpr int tileRowGap = 20;
// A choice wider than this, measured at the normal size, is written smaller.
inline constexpr qreal choiceTextWidth = 262.0;

// The typed answer: the field on its picture, the OK button beside it.
inline constexpr QRect answerInputText{280, 370, 440, 60};
inline constexpr QRect inputBG{0, 0, 300, 60};
inline constexpr QRect inputAnswer{18, 10, 264, 40};
inline constexpr QRect okButtonInput{320, 8, 120, 44};

// The sentence's OK button under the board.
inline constexpr QRect answerOkButton{440, 378, 120, 44};
inline constexpr QRect okButton{0, 0, 120, 44};

// The results page.
inline constexpr QRect completedLabel{0, 14, 1000, 44};
inline constexpr QRect percentLabel{60, 62, 200, 80};
inline constexpr QRect gradeLabel{60, 138, 200, 48};
inline constexpr QRect finalProgresView{300, 88, 640, 30};
inline constexpr QRect finalResultLevelsLabel{300, 128, 640, 44};
inline constexpr QRect horizontalLine{40, 192, 920, 4};
inline constexpr QRect verticalLine{498, 208, 4, 266};
inline constexpr QRect rightTextView{40, 208, 440, 266};
inline constexpr QRect wrongTextView{520, 208, 440, 266};
inline constexpr QRect nextBtn{420, 488, 160, 44};

}  // namespace wm::layout
