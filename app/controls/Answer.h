#pragma once

#include <QList>
#include <QMetaType>

namespace wm {

// The state of one question of a running test.
enum class Answer { answered, notanswered };

}  // namespace wm

Q_DECLARE_METATYPE(wm::Answer)
