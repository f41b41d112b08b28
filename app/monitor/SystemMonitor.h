#pragma once

#include "app/monitor/SystemReader.h"
#include "core/menubar/SystemStats.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// The machine's load, memory, network and battery every 2 seconds, two
// minutes of history for the graphs and, while someone wants it, the
// busiest processes. Lives on the GUI thread; every sample ends with
// samplesChanged() and changed().
class SystemMonitor : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    struct TopProcess {
        std::int32_t id = 0;
        std::string name;
        // CPU seconds per second: 1.0 is one core fully busy.
        double cpu = 0;
        friend bool operator==(const TopProcess&, const TopProcess&) = default;
    };

    static constexpr int historyLength = 60;
    static constexpr std::chrono::milliseconds interval{2000};
    static constexpr int topCount = 5;

    // Reads the machine below the system root through the workspace.
    explicit SystemMonitor(QObject* parent = nullptr);
    // Reads through the given reader and clock (tests).
    SystemMonitor(std::unique_ptr<SystemReader> reader, std::function<TimePoint()> clock, QObject* parent = nullptr);
    ~SystemMonitor() override;

    // One sample now, then one every 2 seconds; nothing while running.
    void start();
    void stop();
    bool isRunning() const { return timer_ != nullptr; }

    void sample();
    // Ranks the processes by their CPU time since the last ranking.
    void sampleProcesses(TimePoint now);
    TimePoint now() const { return clock_(); }

    bool wantsTopProcesses() const { return wantsTopProcesses_; }
    // Off also gives back the files the ranking keeps open.
    void setWantsTopProcesses(bool value);

    const SystemStats::CPULoad& cpu() const { return cpu_; }
    const std::optional<SystemStats::Memory>& memory() const { return memory_; }
    const SystemStats::NetworkRate& network() const { return network_; }
    const std::optional<SystemStats::Battery>& battery() const { return battery_; }
    const std::vector<TopProcess>& top() const { return top_; }
    const SystemStats::History& cpuHistory() const { return cpuHistory_; }
    const SystemStats::History& memoryHistory() const { return memoryHistory_; }
    const SystemStats::History& downHistory() const { return downHistory_; }
    const SystemStats::History& upHistory() const { return upHistory_; }
    std::int64_t samples() const { return samples_; }

signals:
    // The sample count grew; every other value of that sample is in place.
    void samplesChanged(std::int64_t samples);
    // Some published value changed.
    void changed();

private:
    struct ProcessBaseline {
        SystemReader::ProcessTimes times;
        TimePoint at;
    };

    std::unique_ptr<SystemReader> reader_;
    std::function<TimePoint()> clock_;

    SystemStats::CPULoad cpu_;
    std::optional<SystemStats::Memory> memory_;
    SystemStats::NetworkRate network_;
    std::optional<SystemStats::Battery> battery_;
    std::vector<TopProcess> top_;
    SystemStats::History cpuHistory_{historyLength};
    SystemStats::History memoryHistory_{historyLength};
    SystemStats::History downHistory_{historyLength};
    SystemStats::History upHistory_{historyLength};
    std::int64_t samples_ = 0;

    std::optional<SystemStats::CPUTicks> lastTicks_;
    std::optional<std::pair<SystemStats::NetworkCounters, TimePoint>> lastNet_;
    std::optional<ProcessBaseline> lastProcesses_;
    // The sampling timer, a child of the monitor; present while it runs.
    QTimer* timer_ = nullptr;
    bool wantsTopProcesses_ = false;
};

} // namespace quillmere
