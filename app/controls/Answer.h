#pragma once

#include <QList>
#include <QMetaType>

// The state of one question of a running test.
enum class Answer { answered, notanswered };

Q_DECLARE_METATYPE(Answer)
