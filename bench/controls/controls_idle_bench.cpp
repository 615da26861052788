// A visible question-dot row and a finished progress bar must leave the process idle: this runs the event
// loop for ten seconds (WORDMERE_IDLE_SECONDS overrides) on the offscreen platform and reports the CPU
// share the process used. Run: build/bin/bench_controls_idle
#include "controls/PageControl.h"
#include "controls/ProgressBar.h"

#include "state/QXData.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <ctime>

using namespace wm;

namespace {

bool gFailed = false;

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_IdleDotRowAndFinishedBar(benchmark::State& state)
{
    const int seconds =
        qEnvironmentVariableIsSet("WORDMERE_IDLE_SECONDS") ? qEnvironmentVariableIntValue("WORDMERE_IDLE_SECONDS") : 10;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* dots = new PageControl;
    dots->setFixedSize(300, 20);
    dots->setNumberOfTickMarks(15);
    dots->setMaxValue(14);
    dots->setBlat();
    QXData::shared().numberQuestion = 3;
    auto* bar = new ProgressBar;
    bar->setFixedSize(300, 12);
    layout->addWidget(dots);
    layout->addWidget(bar);
    window.show();
    runEventLoopFor(100);

    // Let the bar run to its end, then measure the quiet that follows.
    bar->setValue(60);
    bar->setProgres();
    for (int i = 0; i < 500 && bar->hasTimer(); ++i)
        runEventLoopFor(20);
    if (bar->hasTimer()) {
        gFailed = true;
        state.SkipWithError("the progress bar never finished");
        return;
    }

    double cpuPercent = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        const double cpuStart = processCpuSeconds();
        runEventLoopFor(seconds * 1000);
        const double cpu = processCpuSeconds() - cpuStart;
        const double elapsed = double(wall.nsecsElapsed()) / 1e9;
        state.SetIterationTime(elapsed);
        cpuPercent = 100.0 * cpu / elapsed;
    }
    state.counters["cpu_percent"] = cpuPercent;
    if (cpuPercent >= 0.5) {
        gFailed = true;
        state.SkipWithError("the idle controls used 0.5 % CPU or more");
    }
}
BENCHMARK(BM_IdleDotRowAndFinishedBar)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gFailed ? 1 : 0;
}
