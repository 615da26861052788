// Starting a class test: the mode file read from the bundle, the class's lines picked and shuffled.
// Goal: well under 2 ms, so the test screen never waits on its content.
#include "engine/ContentFile.h"
#include "engine/QuestionSelection.h"
#include "engine/Shuffle.h"
#include "engine/TestEngine.h"
#include "engine/UsageMessageSink.h"

#include <platform/Bundle.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace wm;

namespace {

// Measures the start of a class test twice: as the bare steps of reading, picking and shuffling,
// and through the engine up to its first question. Both write a generated mode file to a temporary
// folder and make that folder the main bundle before the timed loop, so only the program's own
// work is measured. The engine's messages go to a sink that drops them.
class NoReporter final : public UsageMessageSink {
public:
    void sent(const QString&) override {}
};

// A mode file of five classes with forty lines each, of every kind, mixed.
class ModeBundle {
public:
    // Writes 200 lines, the classes taking turns, so the lines of one class are spread over the
    // whole file. The kind depends on `i` alone: with `i` = 7 all five classes get kind 2, and
    // over 40 rounds each class has eight lines of each kind.
    ModeBundle()
    {
        QDir(dir_.path()).mkpath(QStringLiteral("Resources"));
        QStringList lines;
        for (int i = 0; i < 40; ++i) {
            for (int c = 1; c <= 5; ++c) {
                const QString key = QStringLiteral("class%1").arg(c);
                const QString q =
                    QStringLiteral("Question number %1 of class %2, a sentence of ordinary length?").arg(i).arg(c);
                switch (i % 5) {
                case 0:
                    lines << QStringList{key, q, "right", "wrong one", "wrong two", "wrong three"}.join(u'§');
                    break;
                case 1:
                    lines << QStringList{key, q, "right", "w1", "w2", "w3", "An explanation.", "cat"}.join(u'§');
                    break;
                case 2:
                    // The empty seventh field holds the place where kind 1 has its explanation, so
                    // the four names after it start at the eighth field.
                    lines << QStringList{key, q, "r", "a", "b", "c", "", "p1", "p2", "p3", "p4"}.join(u'§');
                    break;
                case 3:
                    lines << QStringList{key, q, "cat", "cat||a cat||the cat"}.join(u'§');
                    break;
                default:
                    lines << QStringList{key, q, "She||is||very||happy||today", "She is very happy today"}.join(u'§');
                    break;
                }
            }
        }
        QFile file(dir_.path() + QStringLiteral("/Resources/Easy.txt"));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the bench file");
        file.write((lines.join(u'\n') + u'\n').toUtf8());
        file.close();
        platform::Bundle::setMainRoot(dir_.path());
    }

private:
    // The folder is deleted with this object, so a `ModeBundle` has to outlive the loop that reads
    // from it.
    QTemporaryDir dir_;
};

void BM_ClassSelectionFromModeFile(benchmark::State& state)
{
    ModeBundle bundle;
    for (auto _ : state) {
        const auto lines = ContentFile::read(QStringLiteral("Easy"), QStringLiteral("\n"));
        QStringList questions = QuestionSelection::classLines(*lines, 3);
        shuffle(questions);
        benchmark::DoNotOptimize(questions);
    }
}
BENCHMARK(BM_ClassSelectionFromModeFile)->Unit(benchmark::kMicrosecond);

void BM_EngineStartTest(benchmark::State& state)
{
    ModeBundle bundle;
    NoReporter reporter;
    // Declared after `reporter`, so the engine is destroyed before the sink it was given.
    TestEngine engine(reporter);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.startTest(QStringLiteral("Easy"), 3));
        benchmark::DoNotOptimize(engine.presentNextQuestion());
    }
}
BENCHMARK(BM_EngineStartTest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
