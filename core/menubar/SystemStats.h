#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Arithmetic and number formatting behind the system monitor. Pure values:
// nothing here reads the system or keeps a clock.
namespace quillmere::SystemStats {

struct CPUTicks {
    std::uint64_t user = 0, system = 0, idle = 0, nice = 0;
    friend bool operator==(const CPUTicks&, const CPUTicks&) = default;
};

struct CPULoad {
    double user = 0, system = 0;
    double total() const;
    friend bool operator==(const CPULoad&, const CPULoad&) = default;
};

struct MemoryPages {
    std::uint64_t free = 0, active = 0, inactive = 0, wired = 0, compressed = 0, purgeable = 0, internalPages = 0,
                  external = 0, speculative = 0;
    friend bool operator==(const MemoryPages&, const MemoryPages&) = default;
};

struct Memory {
    std::uint64_t total = 0, used = 0, app = 0, wired = 0, compressed = 0, cached = 0;
    double fraction() const;
    friend bool operator==(const Memory&, const Memory&) = default;
};

struct NetworkCounters {
    std::uint64_t received = 0, sent = 0;
    friend bool operator==(const NetworkCounters&, const NetworkCounters&) = default;
};

struct NetworkRate {
    double down = 0, up = 0;
    friend bool operator==(const NetworkRate&, const NetworkRate&) = default;
};

struct Battery {
    int percent = 0;
    bool charging = false;
    bool pluggedIn = false;
    std::optional<int> minutes;

    std::string summary() const;
    friend bool operator==(const Battery&, const Battery&) = default;
};

// The last values of one graph, oldest first.
class History {
public:
    explicit History(int capacity);

    void append(double value);
    std::optional<double> last() const;
    double peak() const;

    int capacity() const { return capacity_; }
    const std::vector<double>& values() const { return values_; }

    friend bool operator==(const History&, const History&) = default;

private:
    int capacity_;
    std::vector<double> values_;
};

CPULoad cpuLoad(const CPUTicks& from, const CPUTicks& to);
Memory memory(const MemoryPages& pages, std::uint64_t pageSize, std::uint64_t total);
NetworkRate networkRate(const NetworkCounters& from, const NetworkCounters& to, double seconds);

// Texts use a full stop as decimal separator whatever the locale.
std::string percent(double share);
std::string bytes(std::uint64_t count);
std::string rate(double bytesPerSecond);
std::string compactRate(double bytesPerSecond);

} // namespace quillmere::SystemStats
