#include "WeightedChoice.h"

#include "Catalogue.h"

#include <QRandomGenerator>

#include <cmath>
#include <limits>

namespace brevalo {

namespace {
// Far above any real weight, far below where a sum of doubles stops being exact.
constexpr double kMaxWeight = 1e12;

// A number below `bound` (at least 1).
quint64 below(quint64 bound, const RandomSource& random)
{
    if (bound <= (quint64(1) << 32))
        return quint64(random()) % bound;
    // The largest multiple of the bound that 64 bits hold: numbers at or above it would favour the low
    // results. A source that keeps answering there (only a scripted one could) ends with the modulo.
    const quint64 limit = std::numeric_limits<quint64>::max() - std::numeric_limits<quint64>::max() % bound;
    quint64 r = 0;
    for (int attempt = 0; attempt < 64; ++attempt) {
        r = (quint64(random()) << 32) | random();
        if (r < limit)
            break;
    }
    return r % bound;
}
}  // namespace

RandomSource systemRandom()
{
    return [] { return QRandomGenerator::system()->generate(); };
}

std::optional<double> WeightedChoice::usableWeight(const QVariant& value)
{
    const std::optional<double> weight = Catalogue::numberValue(value);
    if (!weight || *weight <= 0 || *weight > kMaxWeight)
        return std::nullopt;
    return weight;
}

std::optional<int> WeightedChoice::pick(const std::vector<std::optional<double>>& weights, const RandomSource& random)
{
    std::vector<qint64> rounded(weights.size(), 0);
    qint64 total = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (!weights[i] || !std::isfinite(*weights[i]) || *weights[i] <= 0 || *weights[i] > kMaxWeight)
            continue;
        rounded[i] = std::llround(*weights[i]);
        total += rounded[i];
    }
    if (total <= 0)
        return std::nullopt;
    const qint64 r = qint64(below(quint64(total), random));
    qint64 start = 0;
    for (size_t i = 0; i < rounded.size(); ++i) {
        const qint64 end = start + rounded[i];
        if (rounded[i] > 0 && start <= r && r < end)
            return int(i);
        start = end;
    }
    return std::nullopt;
}

std::optional<QVariantMap> WeightedChoice::pickEntry(const QVariantList& entries, const RandomSource& random)
{
    std::vector<std::optional<double>> weights;
    weights.reserve(size_t(entries.size()));
    for (const QVariant& entry : entries) {
        if (entry.typeId() != QMetaType::QVariantMap) {
            weights.emplace_back(std::nullopt);
            continue;
        }
        weights.push_back(usableWeight(entry.toMap().value(QStringLiteral("weight"))));
    }
    const std::optional<int> index = pick(weights, random);
    if (!index)
        return std::nullopt;
    return entries.at(*index).toMap();
}

}  // namespace brevalo
