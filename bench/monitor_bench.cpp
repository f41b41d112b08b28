// The system monitor on this machine's /proc and /sys: one sample without
// the process ranking, one ranking over at least 500 processes (sleepers are
// started to reach that many), the badge drawing, and the processor time
// the app spends while sampling every second for a minute.
#include "app/base/Preferences.h"
#include "app/monitor/MonitorBadge.h"
#include "app/monitor/ProcessStatFiles.h"
#include "app/monitor/SystemMonitor.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using quillmere::MonitorBadge::image;
using quillmere::Preferences;
using quillmere::ProcessStatFiles;
using quillmere::SystemMonitor;
using quillmere::SystemReader;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "monitor_bench";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(argc, argv);
    return app;
}

std::unique_ptr<SystemMonitor> realMonitor()
{
    return std::make_unique<SystemMonitor>(std::make_unique<SystemReader>("/"), &SystemMonitor::Clock::now);
}

// Sleeping children that keep the process table at least that long.
class Sleepers {
public:
    explicit Sleepers(std::size_t atLeast)
    {
        while (ProcessStatFiles::processIds("/").size() < atLeast) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::pause();
                ::_exit(0);
            }
            if (child < 0)
                break;
            children_.push_back(child);
        }
    }
    ~Sleepers()
    {
        for (const pid_t child : children_) {
            ::kill(child, SIGTERM);
            ::waitpid(child, nullptr, 0);
        }
    }
    Sleepers(const Sleepers&) = delete;
    Sleepers& operator=(const Sleepers&) = delete;

private:
    std::vector<pid_t> children_;
};

void SampleWithoutRanking(benchmark::State& state)
{
    application();
    auto monitor = realMonitor();
    monitor->sample();
    for (auto _ : state)
        monitor->sample();
}
BENCHMARK(SampleWithoutRanking)->Unit(benchmark::kMicrosecond);

void RankingProcesses(benchmark::State& state)
{
    application();
    Sleepers sleepers(static_cast<std::size_t>(state.range(0)));
    auto monitor = realMonitor();
    monitor->setWantsTopProcesses(true);
    monitor->sampleProcesses(SystemMonitor::Clock::now());
    for (auto _ : state)
        monitor->sampleProcesses(SystemMonitor::Clock::now());
    state.counters["processes"] = static_cast<double>(ProcessStatFiles::processIds("/").size());
}
BENCHMARK(RankingProcesses)->Arg(500)->Unit(benchmark::kMicrosecond);

void SampleWithRanking(benchmark::State& state)
{
    application();
    Sleepers sleepers(static_cast<std::size_t>(state.range(0)));
    auto monitor = realMonitor();
    monitor->setWantsTopProcesses(true);
    monitor->sample();
    for (auto _ : state)
        monitor->sample();
}
BENCHMARK(SampleWithRanking)->Arg(500)->Unit(benchmark::kMicrosecond);

void BadgeDrawing(benchmark::State& state)
{
    application();
    auto monitor = realMonitor();
    Preferences& preferences = Preferences::shared();
    preferences.setMonitorCPU(true);
    preferences.setMonitorMemory(true);
    preferences.setMonitorNetwork(true);
    preferences.setMonitorBattery(true);
    for (int i = 0; i < 12; ++i)
        monitor->sample();
    for (auto _ : state)
        benchmark::DoNotOptimize(image(*monitor, preferences, 2));
}
BENCHMARK(BadgeDrawing)->Unit(benchmark::kMicrosecond);

double processorSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What the running app spends: a sample and a new badge every second, the
// event loop idle in between.
void IdleLoadSamplingEverySecond(benchmark::State& state)
{
    QApplication& app = application();
    auto monitor = realMonitor();
    Preferences& preferences = Preferences::shared();
    for (auto _ : state) {
        const double before = processorSeconds();
        const auto start = std::chrono::steady_clock::now();
        QTimer tick;
        tick.setInterval(1000);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            monitor->sample();
            benchmark::DoNotOptimize(image(*monitor, preferences, 2));
        });
        tick.start();
        QTimer::singleShot(std::chrono::seconds(state.range(0)), &app, [] { QApplication::exit(0); });
        app.exec();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["cpu_percent_of_one_core"] = (processorSeconds() - before) / wall * 100;
        state.counters["samples"] = static_cast<double>(monitor->samples());
    }
}
BENCHMARK(IdleLoadSamplingEverySecond)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
