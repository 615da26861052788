#pragma once

#include "engine/RandomSource.h"

#include <QList>

#include <utility>

namespace wm {

// Reorders a list at random in place: Fisher-Yates. Each draw is mapped into range by a multiply and
// shift, never by rejection, so the shuffle takes exactly n - 1 draws and ends whatever the source
// answers (a constant source gives a fixed permutation, not a hang).
template <typename T> void shuffle(QList<T>& list, RandomSource& random = RandomSource::system())
{
    for (qsizetype i = list.size() - 1; i > 0; --i) {
        const auto bound = quint64(i) + 1;
        const auto j = qsizetype((quint64(random.next()) * bound) >> 32);
        if (j != i)
            std::swap(list[i], list[j]);
    }
}

}  // namespace wm
