#pragma once

#include "app/selftest/SuiteRig.h"
#include "core/menubar/SystemStats.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quillmere {
class MonitorStatusItem;
class Preferences;
class SystemMonitor;
} // namespace quillmere

namespace quillmere::SelfTest {

// The system monitor from its readings to its menu bar readout and panel.
struct SystemMonitorRig {
    Sinks sinks;
    std::filesystem::path folder;
    Preferences* preferences = nullptr;
    std::function<std::unique_ptr<SystemMonitor>()> makeMonitor;
    std::function<std::unique_ptr<MonitorStatusItem>(SystemMonitor&, Preferences&)> makeStatusItem;
    std::function<std::optional<SystemStats::NetworkCounters>()> readNetwork;
    // The machine's memory as the process information tells it.
    std::function<std::uint64_t()> physicalMemory;

    static SystemMonitorRig shipped(const SuiteContext& context);
};

void systemMonitor(const SystemMonitorRig& rig);

} // namespace quillmere::SelfTest
