/*
 * Checks that a shuffle ends, loses nothing and can produce both orders of a pair, using scripted
 * sources for fixed draws and the system source for a long list. The scripted draws depend on how
 * a 32-bit value is mapped to an index, so a change to that mapping breaks the pair test.
 */
#include "ContentFixture.h"

#include "engine/Shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace wm;

TEST(Shuffle, EndsAndKeepsEveryElementWhateverTheSourceAnswers)
{
    struct Row {
        const char* name;
        QList<quint32> values;
    };
    // Sources stuck on one value or swinging between two would trap a shuffle that draws again
    // until it likes the result.
    const std::vector<Row> rows = {
        {"constant zero", {0}},
        {"constant max", {0xFFFFFFFFu}},
        {"alternating", {0, 0xFFFFFFFFu}},
        {"alternating middle", {0x80000000u, 0x7FFFFFFFu}},
        {"counting", {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Row& row : rows) {
        // Sizes 0 and 1 have nothing to swap and must pass through unchanged.
        for (int size : {0, 1, 2, 3, 10, 50}) {
            SCOPED_TRACE(std::string(row.name) + " size " + std::to_string(size));
            QList<int> list(size);
            std::iota(list.begin(), list.end(), 0);
            ScriptedRandom random(row.values);
            shuffle(list, random);
            ASSERT_EQ(list.size(), size);
            QList<int> sorted = list;
            std::sort(sorted.begin(), sorted.end());
            QList<int> expected(size);
            std::iota(expected.begin(), expected.end(), 0);
            EXPECT_EQ(sorted, expected);
        }
    }
}

TEST(Shuffle, TwoElementsComeInEitherOrder)
{
    // The draw is multiplied by the number of candidates and its upper 32 bits are kept. With two
    // candidates 0xFFFFFFFF gives 1, the last index, so nothing moves, while 0 gives index 0 and
    // swaps the pair.
    QList<QString> kept{"a", "b"};
    ScriptedRandom high({0xFFFFFFFFu});
    shuffle(kept, high);
    EXPECT_EQ(kept, (QList<QString>{"a", "b"}));

    QList<QString> swapped{"a", "b"};
    ScriptedRandom low({0});
    shuffle(swapped, low);
    EXPECT_EQ(swapped, (QList<QString>{"b", "a"}));
}

TEST(Shuffle, SystemSourceMovesSomethingInALongList)
{
    QList<int> list(64);
    std::iota(list.begin(), list.end(), 0);
    const QList<int> before = list;
    shuffle(list);
    EXPECT_NE(list, before);  // 1 in 64! of failing
    // Sorting brings back 0 to 63 only if no element was lost or doubled.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, before);
}
