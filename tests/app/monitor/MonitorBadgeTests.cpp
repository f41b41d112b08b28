#include "StubSystem.h"

#include "app/monitor/MonitorBadge.h"
#include "tests/app/base/ShellFixture.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::ShellFixture;
using testing::StubReadings;
using testing::stubMonitor;
using Cell = MonitorBadge::Cell;

struct BadgeFixture : ShellFixture {
    StubReadings readings;
    std::unique_ptr<SystemMonitor> monitor = stubMonitor(readings);

    BadgeFixture() { start(); }

    void choose(bool cpu, bool memory, bool network, bool battery)
    {
        preferences->setMonitorCPU(cpu);
        preferences->setMonitorMemory(memory);
        preferences->setMonitorNetwork(network);
        preferences->setMonitorBattery(battery);
    }

    std::vector<Cell> cells() { return MonitorBadge::cells(*monitor, *preferences, *localization); }

    // Two samples: 25 % user, 10 % system, 3 MB/s down, 40 kB/s up.
    void busy()
    {
        readings.ticks = SystemStats::CPUTicks{0, 0, 0, 0};
        readings.network = SystemStats::NetworkCounters{0, 0};
        readings.memory = SystemStats::Memory{16ull << 30, 6ull << 30, 5ull << 30, 1ull << 30, 0, 4ull << 30};
        monitor->sample();
        readings.advance(2);
        readings.ticks = SystemStats::CPUTicks{25, 10, 65, 0};
        readings.network = SystemStats::NetworkCounters{6'000'000, 80'000};
        monitor->sample();
    }
};

TEST(MonitorBadge, CellsFollowTheChoiceAndTheReadings)
{
    BadgeFixture f;
    f.busy();
    f.readings.battery = SystemStats::Battery{80, true, true, 30};
    f.monitor->sample();
    f.choose(true, true, true, true);
    auto cells = f.cells();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].label, "CPU");
    EXPECT_EQ(cells[0].value, "0%") << "the third sample saw no new ticks";
    EXPECT_TRUE(cells[0].graph);
    EXPECT_EQ(cells[1], (Cell{"MEM", "38%", std::nullopt}));
    EXPECT_EQ(cells[2], (Cell{"\u2191 0K", "\u2193 0K", std::nullopt}));
    EXPECT_EQ(cells[3], (Cell{"\u26A1\uFE0EBAT", "80%", std::nullopt}));

    f.readings.battery->charging = false;
    f.monitor->sample();
    EXPECT_EQ(f.cells()[3].label, "BAT");
    f.localization->setCurrentLanguage("de");
    EXPECT_EQ(f.cells()[3].label, "AKKU") << "the battery label is translated";
    EXPECT_EQ(f.cells()[0].label, "CPU") << "the others are not";

    // Nothing chosen, or only readings that are missing: the plain CPU cell.
    f.choose(false, false, false, false);
    EXPECT_EQ(f.cells(), (std::vector<Cell>{{"CPU", "0%", std::nullopt}}));
    f.readings.memory.reset();
    f.readings.battery.reset();
    f.monitor->sample();
    f.choose(false, true, false, true);
    EXPECT_EQ(f.cells(), (std::vector<Cell>{{"CPU", "0%", std::nullopt}}));
}

TEST(MonitorBadge, CpuGraphKeepsTheLastTwelveAndDrawsTen)
{
    BadgeFixture f;
    f.choose(true, false, false, false);
    f.monitor->sample();
    auto cells = f.cells();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].value, "0%");
    EXPECT_EQ(cells[0].graph, std::vector<double>{0});
    EXPECT_EQ(MonitorBadge::barHeights(*cells[0].graph), std::vector<double>(10, 1.0)) << "ten 1-point bars";

    for (int i = 0; i < 14; ++i)
        f.monitor->sample();
    EXPECT_EQ(f.cells()[0].graph->size(), 12u);

    EXPECT_EQ(MonitorBadge::barHeights({0, 0.5, 1.2, -1, 0.01}),
              (std::vector<double>{1, 1, 1, 1, 1, 1, 8, 16, 1, 1}));
    std::vector<double> twelve{1, 1, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.5};
    EXPECT_EQ(MonitorBadge::barHeights(twelve), (std::vector<double>{4, 4, 4, 4, 4, 4, 4, 4, 4, 8}))
        << "the last ten, newest at the right";
}

TEST(MonitorBadge, PictureSizeFollowsTheCells)
{
    BadgeFixture f;
    f.busy();
    f.readings.battery = SystemStats::Battery{55, false, false, std::nullopt};
    f.monitor->sample();

    f.choose(false, false, false, false);
    const auto plain = f.cells();
    const double plainWidth = MonitorBadge::width(plain);
    EXPECT_EQ(plainWidth, MonitorBadge::cellWidth(plain[0]) + 2);
    EXPECT_EQ(MonitorBadge::cellWidth(plain[0]), std::ceil(MonitorBadge::cellWidth(plain[0])));

    f.choose(true, true, true, true);
    const auto all = f.cells();
    ASSERT_EQ(all.size(), 4u);
    double sum = 0;
    for (const auto& cell : all)
        sum += MonitorBadge::cellWidth(cell);
    EXPECT_EQ(MonitorBadge::width(all), 2 + sum + 3 * 8);
    EXPECT_EQ(MonitorBadge::cellWidth(all[0]), MonitorBadge::cellWidth({"CPU", all[0].value, std::nullopt}) + 23);
    EXPECT_GT(MonitorBadge::width(all), 60);
    EXPECT_GT(MonitorBadge::width(all), plainWidth);

    for (const double ratio : {1.0, 2.0}) {
        const QImage picture = MonitorBadge::image(*f.monitor, *f.preferences, *f.localization, ratio);
        EXPECT_EQ(picture.height(), 22 * ratio);
        EXPECT_EQ(picture.width(), std::ceil(MonitorBadge::width(all) * ratio));
        EXPECT_EQ(picture.devicePixelRatio(), ratio);
    }
}

TEST(MonitorBadge, DrawsBlackBarsOnAFaintWell)
{
    const std::vector<Cell> cells{{"CPU", "50%", std::vector<double>(10, 0.5)}};
    const QImage picture = MonitorBadge::draw(cells, 2);
    // Bar 0 covers x 1.25 to 2.75 points; 8 points high from 3 above the bottom.
    const auto alphaAt = [&](double x, double yUp) {
        return qAlpha(picture.pixel(static_cast<int>(x * 2), static_cast<int>((22 - yUp) * 2)));
    };
    EXPECT_EQ(alphaAt(2, 4), 255) << "inside the bar";
    EXPECT_EQ(alphaAt(2, 10.5), 255) << "the bar's top";
    EXPECT_NEAR(alphaAt(2, 12), 46, 3) << "the well above the bar";
    EXPECT_EQ(alphaAt(2, 20), 0) << "above the well";
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            const QRgb pixel = picture.pixel(x, y);
            ASSERT_EQ(qRed(pixel) + qGreen(pixel) + qBlue(pixel), 0) << "a template picture is black";
        }
    }
}

TEST(MonitorBadge, SpokenTextNamesEveryReading)
{
    BadgeFixture f;
    f.monitor->sample();
    EXPECT_EQ(MonitorBadge::spoken(*f.monitor), "CPU 0% \u00B7 down 0 KB/s, up 0 KB/s");

    f.busy();
    f.readings.battery = SystemStats::Battery{80, true, true, 30};
    f.readings.ticks = SystemStats::CPUTicks{50, 20, 130, 0};
    f.readings.advance(2);
    f.monitor->sample();
    EXPECT_EQ(MonitorBadge::spoken(*f.monitor),
              "CPU 35% \u00B7 memory 6.0 GB of 16.0 GB \u00B7 down 0 KB/s, up 0 KB/s \u00B7 battery 80%, full in 0:30");
    f.localization->setCurrentLanguage("ja");
    EXPECT_TRUE(MonitorBadge::spoken(*f.monitor).starts_with("CPU 35% \u00B7 memory")) << "always English";
}

} // namespace
} // namespace quillmere
