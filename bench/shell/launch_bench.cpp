// Start to first painted frame: the program's launch (delegate, window controller, window load, end of
// launching, show) against a bare 1000 × 700 QMainWindow, each timed from its first constructor to the
// window's first paint, median of 10. Runs on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise, with settings in a temporary folder, and sets up the application as main() does (media
// players and the work held for the first frame wait for it; each start holds that work anew, and what
// it held runs, untimed, before the next start). Run: build/bin/bench_shell_launch
#include "audio/QtAudioBackend.h"
#include "shell/AppDelegate.h"
#include "shell/Launch.h"
#include "shell/MainWindow.h"
#include "shell/Storyboard.h"
#include "shell/WindowController.h"

#include <platform/FirstFrame.h>
#include <platform/WindowNotifications.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

using namespace wm;

namespace {

// Quits `loop` at the first paint of the watched window.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QEventLoop& loop) : loop_(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest)
            loop_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};

// Times one start: `start` makes and shows a window and answers it; the clock stops at its first paint.
double timeToFirstPaint(const std::function<QWidget*()>& start)
{
    QEventLoop loop;
    FirstPaint watcher(loop);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    QWidget* window = start();
    window->installEventFilter(&watcher);
    loop.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    // What waited for the first frame runs now, outside the time.
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    return seconds;
}

void BM_ProgramStartToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<AppDelegate> delegate;
        std::unique_ptr<WindowController> controller;
        state.SetIterationTime(timeToFirstPaint([&] {
            platform::FirstFrame::hold();
            delegate = std::make_unique<AppDelegate>();
            controller = std::make_unique<WindowController>(delegate.get(), Storyboard::main());
            launchApplication(*delegate, *controller);
            return controller->window();
        }));
    }
}

void BM_BareMainWindowToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<QMainWindow> window;
        state.SetIterationTime(timeToFirstPaint([&] {
            window = std::make_unique<QMainWindow>();
            window->setWindowTitle(QStringLiteral("Wordmere"));
            window->setFixedSize(1000, 700);
            window->show();
            return window.get();
        }));
    }
}

BENCHMARK(BM_BareMainWindowToFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramStartToFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(var, (home.path() + u'/' + QString::fromLatin1(var)).toUtf8());
    QtAudioBackend::selectMediaBackend();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wordmere"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QtAudioBackend::holdMediaPlayersUntilFirstFrame();
    platform::installWindowNotifications();
    QApplication::setQuitOnLastWindowClosed(false);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
