#include "core/menubar/SystemStats.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace quillmere::SystemStats {
namespace {

TEST(SystemStats, CpuLoadFromTickGrowth)
{
    const CPUTicks a{100, 50, 800, 50};
    const CPUTicks b{160, 80, 900, 60};
    const auto load = cpuLoad(a, b);
    EXPECT_DOUBLE_EQ(load.user, 0.35);
    EXPECT_DOUBLE_EQ(load.system, 0.15);
    EXPECT_DOUBLE_EQ(load.total(), 0.5);
    EXPECT_EQ(cpuLoad(b, a), (CPULoad{0, 0}));
    EXPECT_EQ(cpuLoad(a, CPUTicks{100, 50, 900, 50}), (CPULoad{0, 0}));
    EXPECT_DOUBLE_EQ((CPULoad{0.8, 0.5}).total(), 1.0);
}

TEST(SystemStats, MemoryFromPages)
{
    MemoryPages pages;
    pages.internalPages = 100;
    pages.purgeable = 300;
    pages.external = 50;
    pages.wired = 10;
    pages.compressed = 5;
    const std::uint64_t page = 16384;
    const auto m = memory(pages, page, 1ull << 34);
    EXPECT_EQ(m.app, 0u);
    EXPECT_EQ(m.cached, 350 * page);
    EXPECT_EQ(m.used, 15 * page);
    EXPECT_EQ(memory(pages, page, 1000).used, 1000u);
    EXPECT_DOUBLE_EQ(memory(pages, page, 1000).fraction(), 1.0);
    EXPECT_DOUBLE_EQ(memory(pages, page, 0).fraction(), 0.0);
}

TEST(SystemStats, NetworkRatePerDirection)
{
    const NetworkCounters a{1000, 500};
    const NetworkCounters b{3000, 400};
    EXPECT_EQ(networkRate(a, b, 2), (NetworkRate{1000, 0}));
    EXPECT_EQ(networkRate(a, b, 0), (NetworkRate{0, 0}));
    EXPECT_EQ(networkRate(a, b, -1), (NetworkRate{0, 0}));
    EXPECT_EQ(networkRate(a, b, std::numeric_limits<double>::quiet_NaN()), (NetworkRate{0, 0}));
}

TEST(SystemStats, BatterySummaries)
{
    const std::pair<Battery, const char*> cases[] = {
        {{80, true, true, std::nullopt}, "80%, charging"},
        {{80, true, false, 75}, "80%, full in 1:15"},
        {{80, false, true, 30}, "80%, plugged in"},
        {{80, false, true, std::nullopt}, "80%, plugged in"},
        {{80, false, false, 125}, "80%, 2:05 left"},
        {{80, false, false, 5}, "80%, 0:05 left"},
        {{80, false, false, std::nullopt}, "80%"},
        {{80, false, false, -5}, "80%, 0:-5 left"},
        {{80, false, false, -65}, "80%, -1:-5 left"},
    };
    for (const auto& [battery, text] : cases)
        EXPECT_EQ(battery.summary(), text);
}

TEST(SystemStats, HistoryKeepsTheNewestValues)
{
    History h(3);
    EXPECT_EQ(h.last(), std::nullopt);
    EXPECT_EQ(h.peak(), 0);
    for (double v : {1, 2, 3, 4})
        h.append(v);
    EXPECT_EQ(h.values(), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(h.peak(), 4);
    EXPECT_EQ(h.last(), 4);
    for (int capacity : {0, -5}) {
        History small(capacity);
        small.append(-2);
        small.append(-3);
        EXPECT_EQ(small.values(), (std::vector<double>{-3}));
        EXPECT_EQ(small.peak(), -3);
    }
    History graph(60);
    for (int i = 0; i < 100; ++i)
        graph.append(i);
    EXPECT_EQ(graph.values().size(), 60u);
    EXPECT_EQ(graph.values().front(), 40);
}

void expectFormats()
{
    const std::pair<double, const char*> percents[] = {
        {-0.1, "0%"}, {0, "0%"}, {0.004, "0%"}, {0.125, "13%"}, {0.5, "50%"}, {1.2, "100%"}};
    for (const auto& [share, text] : percents)
        EXPECT_EQ(percent(share), text) << share;

    const std::pair<std::uint64_t, const char*> sizes[] = {
        {0, "0 B"}, {1023, "1023 B"}, {1024, "1 KB"}, {1536, "2 KB"}, {1048575, "1024 KB"}, {1048576, "1.0 MB"},
        {static_cast<std::uint64_t>(99.97 * 1048576), "100.0 MB"}, {100 * 1048576ull, "100 MB"},
        {1ull << 50, "1024 TB"}};
    for (const auto& [count, text] : sizes)
        EXPECT_EQ(bytes(count), text) << count;

    const struct {
        double x;
        const char* rate;
        const char* compact;
    } rates[] = {
        {-5, "0 KB/s", "0K"}, {499, "0 KB/s", "0K"}, {500, "1 KB/s", "1K"}, {999500, "1000 KB/s", "1000K"},
        {1000000, "1.0 MB/s", "1.0M"}, {9999999, "10.0 MB/s", "10.0M"}, {10000000, "10 MB/s", "10M"},
        {999999999, "1000 MB/s", "1000M"}, {1000000000, "1.0 GB/s", "1.0G"},
        {std::numeric_limits<double>::quiet_NaN(), "0 KB/s", "0K"}};
    for (const auto& r : rates) {
        EXPECT_EQ(rate(r.x), r.rate) << r.x;
        EXPECT_EQ(compactRate(r.x), r.compact) << r.x;
    }
}

TEST(SystemStats, FormatsNumbersWithAFullStopInEveryLocale)
{
    expectFormats();
    // A German C locale must not turn the decimal point into a comma.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        expectFormats();
        std::setlocale(LC_ALL, "C");
    }
}

} // namespace
} // namespace quillmere::SystemStats
