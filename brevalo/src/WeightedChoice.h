#pragma once

#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace brevalo {

// A source of 32-bit random numbers; the system's by default, scripted in tests.
using RandomSource = std::function<quint32()>;
RandomSource systemRandom();

// The weighted draw over catalogue entries. Each usable weight is rounded once (halves away from zero)
// and owns the range of numbers that follows the earlier entries' ranges; a random number below the
// sum of the rounded weights chooses the entry whose range holds it. For a sum that fits 32 bits it is
// one 32-bit number modulo the sum; for a larger sum, two make a 64-bit number, drawn again while it
// falls in the uneven remainder.
class WeightedChoice {
public:
    // A weight that takes part in the draw: a finite number above 0 given as a number or as text that
    // holds one. Huge weights are refused so that the sum stays exact.
    [[nodiscard]] static std::optional<double> usableWeight(const QVariant& value);

    // The index of the chosen weight, or none when no weight takes part or they round to a total of 0.
    [[nodiscard]] static std::optional<int> pick(const std::vector<std::optional<double>>& weights,
                                                 const RandomSource& random);

    // The chosen entry of a list of entries (maps with "weight"), or none.
    [[nodiscard]] static std::optional<QVariantMap> pickEntry(const QVariantList& entries, const RandomSource& random);
};

}  // namespace brevalo
