#include "core/menubar/SystemStats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace quillmere::SystemStats {

namespace {

double growth(std::uint64_t from, std::uint64_t to)
{
    return to >= from ? static_cast<double>(to - from) : 0.0;
}

std::string whole(double value)
{
    return std::to_string(static_cast<long long>(std::round(value))); // std::round: halves away from zero
}

// "%.1f" with a full stop, independent of the C locale.
std::string oneDecimal(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr);
}

// "%d:%02d": a negative remainder keeps its sign and is not zero-padded past it.
std::string clockText(int minutes)
{
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%d:%02d", minutes / 60, minutes % 60);
    return std::string(buffer, static_cast<std::size_t>(length));
}

double sanitizedRate(double x)
{
    return (std::isnan(x) || x < 0) ? 0.0 : x;
}

struct RateBand {
    double divisor;
    bool oneDecimal;
    const char* longUnit;
    const char* shortUnit;
};

RateBand bandFor(double x)
{
    if (x < 1'000'000)
        return {1000, false, " KB/s", "K"};
    if (x < 10'000'000)
        return {1'000'000, true, " MB/s", "M"};
    if (x < 1'000'000'000)
        return {1'000'000, false, " MB/s", "M"};
    return {1'000'000'000, true, " GB/s", "G"};
}

std::string formatRate(double x, bool compact)
{
    const auto band = bandFor(sanitizedRate(x));
    const double value = sanitizedRate(x) / band.divisor;
    const auto number = band.oneDecimal ? oneDecimal(value) : whole(value);
    return number + (compact ? band.shortUnit : band.longUnit);
}

} // namespace

double CPULoad::total() const
{
    return std::min(user + system, 1.0);
}

double Memory::fraction() const
{
    if (total == 0)
        return 0;
    return std::min(static_cast<double>(used) / static_cast<double>(total), 1.0);
}

std::string Battery::summary() const
{
    std::string text = std::to_string(percent);
    if (charging)
        return text + (minutes ? "%, full in " + clockText(*minutes) : "%, charging");
    if (pluggedIn)
        return text + "%, plugged in";
    if (minutes)
        return text + "%, " + clockText(*minutes) + " left";
    return text + "%";
}

History::History(int capacity)
    : capacity_(std::max(capacity, 1))
{
}

void History::append(double value)
{
    values_.push_back(value);
    if (values_.size() > static_cast<std::size_t>(capacity_))
        values_.erase(values_.begin(), values_.end() - capacity_);
}

std::optional<double> History::last() const
{
    if (values_.empty())
        return std::nullopt;
    return values_.back();
}

double History::peak() const
{
    if (values_.empty())
        return 0;
    return *std::max_element(values_.begin(), values_.end());
}

CPULoad cpuLoad(const CPUTicks& a, const CPUTicks& b)
{
    const double user = growth(a.user, b.user);
    const double nice = growth(a.nice, b.nice);
    const double system = growth(a.system, b.system);
    const double idle = growth(a.idle, b.idle);
    const double total = ((user + nice) + system) + idle;
    if (total <= 0)
        return {};
    return {(user + nice) / total, system / total};
}

Memory memory(const MemoryPages& pages, std::uint64_t p, std::uint64_t total)
{
    Memory m;
    m.total = total;
    m.app = (pages.internalPages >= pages.purgeable ? pages.internalPages - pages.purgeable : 0) * p;
    m.wired = pages.wired * p;
    m.compressed = pages.compressed * p;
    m.cached = (pages.purgeable + pages.external) * p;
    m.used = std::min(m.app + m.wired + m.compressed, total);
    return m;
}

NetworkRate networkRate(const NetworkCounters& a, const NetworkCounters& b, double seconds)
{
    if (!(seconds > 0))
        return {};
    return {growth(a.received, b.received) / seconds, growth(a.sent, b.sent) / seconds};
}

std::string percent(double share)
{
    if (!(share > 0))
        return "0%";
    return whole(std::min(share, 1.0) * 100) + "%";
}

std::string bytes(std::uint64_t n)
{
    if (n < 1024)
        return std::to_string(n) + " B";
    static constexpr std::array<const char*, 5> kUnits = {"B", "KB", "MB", "GB", "TB"};
    double v = static_cast<double>(n) / 1024;
    std::size_t unit = 1;
    while (v >= 1024 && unit < kUnits.size() - 1) {
        v /= 1024;
        ++unit;
    }
    if (unit >= 2 && v < 100)
        return oneDecimal(v) + " " + kUnits[unit];
    return whole(v) + " " + kUnits[unit];
}

std::string rate(double bytesPerSecond)
{
    return formatRate(bytesPerSecond, false);
}

std::string compactRate(double bytesPerSecond)
{
    return formatRate(bytesPerSecond, true);
}

} // namespace quillmere::SystemStats
