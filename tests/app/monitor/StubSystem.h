#pragma once

#include "app/monitor/SystemMonitor.h"
#include "app/monitor/SystemReader.h"

#include <memory>

namespace quillmere::testing {

// Readings the test sets by hand, and a clock it moves by hand.
struct StubReadings {
    std::optional<SystemStats::CPUTicks> ticks;
    std::optional<SystemStats::Memory> memory;
    std::optional<SystemStats::NetworkCounters> network;
    std::optional<SystemStats::Battery> battery;
    SystemReader::ProcessTimes processes;
    int processReads = 0;
    int releases = 0;
    SystemMonitor::TimePoint now{std::chrono::seconds(1000)};

    void advance(double seconds)
    {
        now += std::chrono::duration_cast<SystemMonitor::Clock::duration>(std::chrono::duration<double>(seconds));
    }
};

class StubReader final : public SystemReader {
public:
    explicit StubReader(StubReadings& readings) : SystemReader("/nonexistent"), readings_(readings) {}

    std::optional<SystemStats::CPUTicks> cpuTicks() override { return readings_.ticks; }
    std::optional<SystemStats::Memory> memory() override { return readings_.memory; }
    std::optional<SystemStats::NetworkCounters> network() override { return readings_.network; }
    std::optional<SystemStats::Battery> battery() override { return readings_.battery; }
    ProcessTimes processTimes() override
    {
        ++readings_.processReads;
        return readings_.processes;
    }
    void releaseProcessFiles() override { ++readings_.releases; }

private:
    StubReadings& readings_;
};

inline std::unique_ptr<SystemMonitor> stubMonitor(StubReadings& readings)
{
    return std::make_unique<SystemMonitor>(std::make_unique<StubReader>(readings), [&readings] { return readings.now; });
}

} // namespace quillmere::testing
