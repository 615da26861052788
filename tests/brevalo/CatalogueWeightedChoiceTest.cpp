/*
 * Weighted choice is checked here at three depths: reading one weight from a loosely typed value,
 * picking an index from a list of weights, and picking a whole entry from a list of maps.
 * Randomness comes in as a callable, so most tests pass a constant source and can name the exact
 * result. The expected results follow one model: each usable weight, rounded to a whole number,
 * owns that many consecutive values, and the draw modulo the total falls into one of them.
 */
#include "WeightedChoice.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>
#include <limits>

using brevalo::WeightedChoice;

namespace {

// An invalid weight leaves the key out altogether, so such an entry tests an absent weight and not
// a present but empty one.
QVariantMap entry(const QVariant& weight, const QString& name)
{
    QVariantMap map{{QStringLiteral("market_url"), name}};
    if (weight.isValid())
        map.insert(QStringLiteral("weight"), weight);
    return map;
}

// A source that always answers `r`.
brevalo::RandomSource fixed(quint32 r)
{
    return [r] { return r; };
}

}  // namespace

TEST(WeightedChoice, WholeWeightsOwnConsecutiveRanges)
{
    struct Row {
        const char* name;
        std::vector<std::optional<double>> weights;
        quint32 random;
        std::optional<int> expected;
    };
    // With weights 3 and 1 the total is 4: index 0 owns remainders 0 to 2 and index 1 owns 3. So r
    // 4 wraps to 0, and 0xFFFFFFFF, which leaves 3, picks index 1. Weights that take no part still
    // keep their position, which is why {2, missing, 2} with r 2 answers index 2 and not 1.
    const std::vector<Row> rows = {
        {"3 and 1, r 0", {3, 1}, 0, 0},
        {"3 and 1, r 1", {3, 1}, 1, 0},
        {"3 and 1, r 2", {3, 1}, 2, 0},
        {"3 and 1, r 3", {3, 1}, 3, 1},
        {"3 and 1, r 4 wraps", {3, 1}, 4, 0},
        {"3 and 1, largest random", {3, 1}, 0xFFFFFFFFu, 1},
        {"missing weight in the middle", {2, std::nullopt, 2}, 2, 2},
        {"missing weight in the middle, low r", {2, std::nullopt, 2}, 1, 0},
        {"all zero", {0, 0}, 0, std::nullopt},
        {"no weights", {}, 0, std::nullopt},
        {"negative takes no part", {-5, 2}, 0, 1},
        {"not finite takes no part", {std::numeric_limits<double>::quiet_NaN(), 1}, 0, 1},
        {"infinite takes no part", {std::numeric_limits<double>::infinity(), 1}, 7, 1},
        {"0.4 and 0.4 round to nothing", {0.4, 0.4}, 0, std::nullopt},
        {"0.5 and 0.5 round to 1 each, r 0", {0.5, 0.5}, 0, 0},
        {"0.5 and 0.5 round to 1 each, r 1", {0.5, 0.5}, 1, 1},
        {"2.5 rounds to 3", {2.5, 1}, 2, 0},
        {"2.5 rounds to 3, r 3", {2.5, 1}, 3, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WeightedChoice::pick(row.weights, fixed(row.random)), row.expected);
    }
}

TEST(WeightedChoice, WeightsAreNumbersOrNumericText)
{
    struct Row {
        const char* name;
        QVariant value;
        std::optional<double> expected;
    };
    // Text is trimmed before it is read, so " 4 " counts as 4. A flag is refused although QVariant
    // could convert true to 1, and zero or negative values give the same empty result as a missing
    // weight.
    const std::vector<Row> rows = {
        {"integer", QVariant(qint64(3)), 3.0},
        {"real", QVariant(1.5), 1.5},
        {"numeric text", QVariant(QStringLiteral(" 4 ")), 4.0},
        {"fraction text", QVariant(QStringLiteral("0.75")), 0.75},
        {"words", QVariant(QStringLiteral("heavy")), std::nullopt},
        {"empty text", QVariant(QString()), std::nullopt},
        {"flag", QVariant(true), std::nullopt},
        {"list", QVariant(QVariantList{1}), std::nullopt},
        {"zero", QVariant(0), std::nullopt},
        {"negative text", QVariant(QStringLiteral("-2")), std::nullopt},
        {"missing", QVariant(), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WeightedChoice::usableWeight(row.value), row.expected);
    }
}

TEST(WeightedChoice, EntriesWithoutWeightAreNeverChosen)
{
    const QVariantList entries = {entry(3, QStringLiteral("first")), entry({}, QStringLiteral("unweighted")),
                                  entry(QStringLiteral("1"), QStringLiteral("second")),
                                  QVariant(QStringLiteral("junk"))};
    std::map<QString, int> seen;
    // The usable weights 3 and "1" total 4, so 40 successive draws make ten full rounds: 3 x 10
    // for the first entry and 1 x 10 for the second. The unweighted map and the plain string own
    // no range, or these counts would shift.
    for (quint32 r = 0; r < 40; ++r) {
        const auto chosen = WeightedChoice::pickEntry(entries, fixed(r));
        ASSERT_TRUE(chosen.has_value());
        ++seen[chosen->value(QStringLiteral("market_url")).toString()];
    }
    EXPECT_EQ(seen[QStringLiteral("first")], 30);
    EXPECT_EQ(seen[QStringLiteral("second")], 10);
    // Asked with count, because operator[] would insert the key it looks up.
    EXPECT_EQ(seen.count(QStringLiteral("unweighted")), 0u);
}

TEST(WeightedChoice, AllZeroWeightsChooseNothing)
{
    const QVariantList entries = {entry(0, QStringLiteral("a")), entry(QStringLiteral("0"), QStringLiteral("b"))};
    for (quint32 r : {0u, 1u, 99u})
        EXPECT_FALSE(WeightedChoice::pickEntry(entries, fixed(r)).has_value());
}

// Weights above 2^32 are reached: two of 5e9 are each chosen about half the time on a seeded source.
TEST(WeightedChoice, WeightsAbove32BitsAreEachReached)
{
    QRandomGenerator seeded(25);
    // Captured by reference so that successive draws advance the one generator.
    const brevalo::RandomSource random = [&seeded] { return seeded.generate(); };
    int first = 0;
    constexpr int kDraws = 10'000;
    for (int i = 0; i < kDraws; ++i)
        first += WeightedChoice::pick({5e9, 5e9}, random) == 0 ? 1 : 0;
    // A single 32-bit draw ends at 4294967295, below 5e9, and would pick index 0 each time.
    // Landing between 4500 and 5500 shows that the draw spans both ranges.
    EXPECT_GT(first, kDraws * 45 / 100);
    EXPECT_LT(first, kDraws * 55 / 100);
    // The second range starts at 5e9: a draw of exactly that picks it.
    const quint64 start = 5'000'000'000ULL;
    // High word first: 5e9 is 1 x 2^32 + 705032704, so the script holds 1 and then 705032704. It
    // serves exactly two calls.
    std::vector<quint32> script{quint32(start >> 32), quint32(start)};
    const brevalo::RandomSource scripted = [&script] {
        const quint32 r = script.front();
        script.erase(script.begin());
        return r;
    };
    EXPECT_EQ(WeightedChoice::pick({5e9, 5e9}, scripted), 1);
}
