#pragma once

#include "engine/RandomSource.h"

#include <QString>
#include <QStringList>

namespace wm {

// Which lines of a content file make up one test, and in which order.
namespace QuestionSelection {

inline constexpr int placementBlocks = 5;
inline constexpr int placementBlockSize = 10;
inline constexpr int placementPerBlock = 3;

// "class" followed by the class number in decimal.
[[nodiscard]] QString classKey(qint64 classNumber);

// The usable lines of a mode file whose field 0 is exactly the class key, in file order. Lines of the
// class that the screen cannot show are passed over with one console line each.
[[nodiscard]] QStringList classLines(const QStringList& lines, qint64 classNumber);

// The placement test: the first fifty lines dealt by position into five blocks of ten, each block's usable
// lines shuffled, up to three taken from each, block by block. Lines after the fiftieth are never read.
[[nodiscard]] QStringList placementLines(const QStringList& lines, RandomSource& random);

}  // namespace QuestionSelection

}  // namespace wm
