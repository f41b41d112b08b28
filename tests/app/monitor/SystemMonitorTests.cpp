#include "StubSystem.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::StubReadings;
using testing::stubMonitor;
using Top = SystemMonitor::TopProcess;

TEST(SystemMonitor, FirstSampleHasNoRatesAndTheSecondHas)
{
    StubReadings r;
    r.ticks = SystemStats::CPUTicks{100, 100, 800, 0};
    r.network = SystemStats::NetworkCounters{1000, 500};
    r.memory = SystemStats::Memory{1000, 250, 200, 50, 0, 300};
    auto monitor = stubMonitor(r);
    QSignalSpy samples(monitor.get(), &SystemMonitor::samplesChanged);

    EXPECT_FALSE(monitor->isRunning());
    EXPECT_EQ(monitor->samples(), 0);
    monitor->sample();
    EXPECT_EQ(monitor->cpu(), (SystemStats::CPULoad{0, 0}));
    EXPECT_EQ(monitor->network(), (SystemStats::NetworkRate{0, 0}));
    EXPECT_EQ(monitor->cpuHistory().values(), std::vector<double>{0});
    EXPECT_EQ(monitor->downHistory().values(), std::vector<double>{0});
    EXPECT_EQ(monitor->memoryHistory().values(), std::vector<double>{0.25});
    EXPECT_EQ(monitor->samples(), 1);
    ASSERT_EQ(samples.count(), 1);
    EXPECT_EQ(samples.at(0).at(0).value<std::int64_t>(), 1);

    r.advance(2);
    r.ticks = SystemStats::CPUTicks{130, 110, 860, 0}; // +30 user, +10 system, +60 idle
    r.network = SystemStats::NetworkCounters{5000, 900};
    monitor->sample();
    EXPECT_DOUBLE_EQ(monitor->cpu().user, 0.3);
    EXPECT_DOUBLE_EQ(monitor->cpu().system, 0.1);
    EXPECT_EQ(monitor->network(), (SystemStats::NetworkRate{2000, 200}));
    EXPECT_EQ(monitor->cpuHistory().values().back(), monitor->cpu().total());
    EXPECT_EQ(monitor->upHistory().values(), (std::vector<double>{0, 200}));

    // Failed readings: CPU and network keep their values and baselines,
    // memory and battery become absent, every history still grows.
    r.advance(2);
    r.ticks.reset();
    r.network.reset();
    r.memory.reset();
    monitor->sample();
    EXPECT_DOUBLE_EQ(monitor->cpu().user, 0.3);
    EXPECT_EQ(monitor->network(), (SystemStats::NetworkRate{2000, 200}));
    EXPECT_FALSE(monitor->memory());
    EXPECT_EQ(monitor->memoryHistory().values().back(), 0);
    EXPECT_EQ(monitor->cpuHistory().values().size(), 3u);

    // The baseline is the last good reading, 4 s ago.
    r.advance(2);
    r.network = SystemStats::NetworkCounters{9000, 900};
    monitor->sample();
    EXPECT_EQ(monitor->network(), (SystemStats::NetworkRate{1000, 0}));
}

TEST(SystemMonitor, HistoriesKeepTwoMinutes)
{
    StubReadings r;
    auto monitor = stubMonitor(r);
    for (int i = 0; i < 61; ++i) {
        r.advance(2);
        r.network = SystemStats::NetworkCounters{static_cast<std::uint64_t>(i) * 2000, 0};
        monitor->sample();
    }
    EXPECT_EQ(monitor->samples(), 61);
    for (const auto* history : {&monitor->cpuHistory(), &monitor->memoryHistory(), &monitor->downHistory(),
                                &monitor->upHistory()})
        EXPECT_EQ(history->values().size(), 60u);
    EXPECT_EQ(monitor->downHistory().values().front(), 1000) << "the oldest, a zero, dropped";
}

TEST(SystemMonitor, RankingNeedsABaselineAndKeepsFiveBusiestAbove0001)
{
    StubReadings r;
    auto monitor = stubMonitor(r);
    const auto second = [](double seconds) { return static_cast<std::uint64_t>(seconds * 1e9); };
    r.processes = {{1, {"one", 0}}, {2, {"two", 0}}, {3, {"three", 0}}, {4, {"four", 0}},
                   {5, {"five", 0}}, {6, {"six", 0}}, {7, {"idle", 0}}, {8, {"backwards", second(5)}}};
    monitor->sampleProcesses(r.now);
    EXPECT_TRUE(monitor->top().empty()) << "the first call only sets the baseline";

    r.advance(2);
    r.processes = {{1, {"one", second(0.2)}},       {2, {"two", second(3.0)}},   {3, {"three", second(0.6)}},
                   {4, {"four", second(1.0)}},      {5, {"five", second(0.02)}}, {6, {"six", second(0.4)}},
                   {7, {"idle", second(0.002)}},    {8, {"backwards", 0}},       {9, {"new", second(9)}}};
    monitor->sampleProcesses(r.now);
    const std::vector<Top> expected{{2, "two", 1.5}, {4, "four", 0.5}, {3, "three", 0.3}, {6, "six", 0.2},
                                    {1, "one", 0.1}};
    ASSERT_EQ(monitor->top().size(), 5u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(monitor->top()[i].id, expected[i].id);
        EXPECT_EQ(monitor->top()[i].name, expected[i].name);
        EXPECT_NEAR(monitor->top()[i].cpu, expected[i].cpu, 1e-9);
    }

    // Within 0.2 s: the list stays, only the baseline moves.
    const auto before = monitor->top();
    r.advance(0.1);
    r.processes = {{2, {"two", second(3.0) + second(0.1)}}, {7, {"idle", second(1)}}};
    monitor->sampleProcesses(r.now);
    EXPECT_EQ(monitor->top(), before);
    r.advance(1);
    r.processes = {{2, {"two", second(3.1) + second(0.5)}}, {7, {"idle", second(1) + second(0.001)}}};
    monitor->sampleProcesses(r.now);
    ASSERT_EQ(monitor->top().size(), 1u) << "0.001 of a core is not busy";
    EXPECT_NEAR(monitor->top()[0].cpu, 0.5, 1e-9) << "measured from the moved baseline";

    // A failed listing publishes an empty ranking.
    r.advance(2);
    r.processes.clear();
    monitor->sampleProcesses(r.now);
    EXPECT_TRUE(monitor->top().empty());
}

TEST(SystemMonitor, SamplesRankOnlyWhileWanted)
{
    StubReadings r;
    auto monitor = stubMonitor(r);
    monitor->sample();
    EXPECT_EQ(r.processReads, 0);
    monitor->setWantsTopProcesses(true);
    monitor->sample();
    EXPECT_EQ(r.processReads, 1);
    monitor->setWantsTopProcesses(false);
    EXPECT_EQ(r.releases, 1) << "the kept process files are given back";
    monitor->sample();
    EXPECT_EQ(r.processReads, 1);
}

TEST(SystemMonitor, StartSamplesOnceAndKeepsOneTimer)
{
    StubReadings r;
    auto monitor = stubMonitor(r);
    monitor->start();
    EXPECT_TRUE(monitor->isRunning());
    EXPECT_EQ(monitor->samples(), 1) << "a sample at once";
    monitor->start();
    EXPECT_EQ(monitor->samples(), 1) << "a second start neither samples nor adds a timer";
    const auto timers = monitor->findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0]->interval(), 2000);
    EXPECT_TRUE(timers[0]->isActive());
    monitor->stop();
    EXPECT_FALSE(monitor->isRunning());
    EXPECT_TRUE(monitor->findChildren<QTimer*>().isEmpty());
    monitor->start();
    EXPECT_EQ(monitor->samples(), 2) << "a restart samples at once again";
    monitor->stop();
}

} // namespace
} // namespace quillmere
