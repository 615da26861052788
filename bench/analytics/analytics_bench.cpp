// Analytics timings: logEvent on the calling thread (p50 and p99 over 10,000 events), and building the
// upload request of a 10,000-event session.
#include "VQAnalyticsConfig.h"
#include "VQAnalyticsCoreDataManager.h"
#include "VQAnalyticsDataAccess.h"
#include "VQEventBuilder.h"
#include "VQSessionManager.h"
#include "VQSessionRequest.h"
#include <tallyvane/Tallyvane.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

// Times two paths of the analytics library against a store in a temporary folder. The first logs
// 10,000 events through the public call and reports how the single calls spread, from the median
// to the slowest. The second fills a session of its own through the data access, outside the timed
// loop, then times the building of its upload request. `main` sets the folders and the address and
// starts a session before either runs.
void BM_LogEvent(benchmark::State& state)
{
    constexpr int events = 10'000;
    std::vector<qint64> nanoseconds;
    nanoseconds.reserve(events);
    for (auto _ : state) {
        nanoseconds.clear();
        for (int i = 0; i < events; ++i) {
            QElapsedTimer timer;
            timer.start();
            Tallyvane::logEvent(QStringLiteral("Class test passed v1.0.0"));
            // The elapsed time is read before `push_back` stores it, so keeping the sample does
            // not count towards it.
            nanoseconds.push_back(timer.nsecsElapsed());
        }
    }
    std::sort(nanoseconds.begin(), nanoseconds.end());
    // Indexes into the sorted samples are cut to whole numbers: with 10,000 samples the median is
    // at 5000 and p99 at 9900, which leaves 99 samples after it.
    state.counters["p50_us"] = double(nanoseconds[nanoseconds.size() / 2]) / 1000.0;
    state.counters["p90_us"] = double(nanoseconds[nanoseconds.size() * 90 / 100]) / 1000.0;
    state.counters["p95_us"] = double(nanoseconds[nanoseconds.size() * 95 / 100]) / 1000.0;
    state.counters["p99_us"] = double(nanoseconds[nanoseconds.size() * 99 / 100]) / 1000.0;
    state.counters["max_us"] = double(nanoseconds.back()) / 1000.0;
}
// One iteration is already 10,000 events. The samples are cleared at the start of each, so with
// more iterations the percentiles would describe the last one alone.
BENCHMARK(BM_LogEvent)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BuildRequestOf10000Events(benchmark::State& state)
{
    const QString session = QStringLiteral("B0000000-0000-4000-8000-00000000000B");
    auto& db = VQAnalyticsDBManager::sharedManager();
    db.ssidDataAccess().saveOrUpdateSSID(session, VQSessionStatusDone);
    {
        VQUnitOfWork work = VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();
        for (int i = 0; i < 10'000; ++i) {
            VQEvent event = VQEventBuilder::createEvent(QStringLiteral("Class test passed v1.0.0."),
                                                        QVariantMap{{QStringLiteral("i"), i}}, session);
            db.eventDataAccess().saveEvent(event, work);
        }
    }
    qsizetype bytes = 0;
    for (auto _ : state) {
        // Built and dropped: the unit of work is not saved, so the session stays done for the next round.
        VQUnitOfWork work = VQAnalyticsCoreDataManager::sharedManager().managedObjectContext();
        std::optional<VQUploadError> error;
        const auto request = VQSessionRequestBuilder().buildRequestForSession(session, work, &error);
        // No request counts as 0 bytes, so a `body_bytes` of 0 means the last round built nothing.
        bytes = request ? request->body.size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["body_bytes"] = double(bytes);
}
BENCHMARK(BM_BuildRequestOf10000Events)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // A store of its own in a temporary folder.
    QTemporaryDir root;
    // Qt takes its standard folders from these variables on Linux, so they are set before the
    // application and the session start.
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString dir = root.path() + u'/' + QString::fromLatin1(var).toLower();
        QDir().mkpath(dir);
        qputenv(var, dir.toUtf8());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("WordmereBench"));
    VQAnalyticsConfig::sharedConfig().setUrl(
        QStringLiteral("http://127.0.0.1:1/stat/4"));  // nothing leaves the machine
    Tallyvane::startSession(QStringLiteral("bench-app"));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
