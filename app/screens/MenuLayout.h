#pragma once

#include <QRect>
#include <QSize>

// The fixed layout of the menu screens' tiles in logical pixels: a class tile of the class menu, a mode
// tile of the mode menu, and the rows and welcome page they sit on.
namespace wm::menuLayout {

// A class tile.
inline constexpr QSize classTile{172, 300};
inline constexpr QRect classLabel{0, 22, classTile.width(), 44};
inline constexpr QRect classPercentLabel{0, 84, classTile.width(), 72};
inline constexpr QRect classGradeLabel{0, 164, classTile.width(), 56};
inline constexpr QRect classProgress{22, 250, classTile.width() - 44, 10};
inline constexpr int lockSide = 64;
inline constexpr QRect classLock{(classTile.width() - lockSide) / 2, 118, lockSide, lockSide};

// A mode tile.
inline constexpr QSize modeTile{260, 380};
inline constexpr int modePictureSide = 128;
inline constexpr QRect modePicture{(modeTile.width() - modePictureSide) / 2, 40, modePictureSide, modePictureSide};
inline constexpr QRect modeNameLabel{0, 190, modeTile.width(), 50};
inline constexpr QRect modeProgress{40, 276, modeTile.width() - 80, 10};
inline constexpr QRect modePercentLabel{0, 300, modeTile.width(), 40};

// The gaps between the tiles of a row.
inline constexpr int classRowGap = 18;
inline constexpr int modeRowGap = 40;

// The welcome page: the picture, then the two buttons, in a centred column.
inline constexpr int welcomePictureSide = 176;
inline constexpr int welcomePictureGap = 44;
inline constexpr QSize welcomeButton{240, 52};
inline constexpr int welcomeButtonRadius = 10;
inline constexpr int welcomeButtonGap = 16;

}  // namespace wm::menuLayout
