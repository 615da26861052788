#include "WeightedChoice.h"

#include "Catalogue.h"

#include <QRandomGenerator>

#include <cmath>

namespace brevalo {

namespace {
// Far above any real weight, far below where a sum of doubles stops being exact.
constexpr double kMaxWeight = 1e12;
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

std::optional<int> WeightedChoice::pick(const std::vector<std::optional<double>>& weights, quint32 random)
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
    const qint64 r = qint64(random) % total;
    qint64 start = 0;
    for (size_t i = 0; i < rounded.size(); ++i) {
        const qint64 end = start + rounded[i];
        if (rounded[i] > 0 && start <= r && r < end)
            return int(i);
        start = end;
    }
    return std::nullopt;
}

std::optional<QVariantMap> WeightedChoice::pickEntry(const QVariantList& entries, quint32 random)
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
