// Decoding and encoding the stored progress, as the program does at launch and at every save.
#include <platform/KeyedArchive.h>

#include <benchmark/benchmark.h>

#include <QVariantMap>

namespace {

// Measures encoding and decoding of a small progress map, three modes with five values each. The
// decoding benchmark encodes the same map once before its loop, so that cost stays out of its
// time.
QVariantMap progress()
{
    QVariantMap levels;
    for (const char* mode : {"Easy", "Medium", "Hard"}) {
        QVariantList values;
        // The loop variable is a `float`, so each `QVariant` holds a float and not a double.
        for (float f : {93.3f, 80.0f, 66.7f, 0.0f, 0.0f})
            values.append(f);
        levels.insert(QString::fromLatin1(mode), values);
    }
    return levels;
}

void BM_EncodeProgress(benchmark::State& state)
{
    const QVariantMap levels = progress();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::KeyedArchive::encode(levels));
}
BENCHMARK(BM_EncodeProgress);

void BM_DecodeProgress(benchmark::State& state)
{
    const QByteArray data = platform::KeyedArchive::encode(progress());
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::KeyedArchive::decode(data));
}
BENCHMARK(BM_DecodeProgress);

}  // namespace

BENCHMARK_MAIN();
