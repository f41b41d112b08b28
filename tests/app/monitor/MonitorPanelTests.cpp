#include "StubSystem.h"

#include "app/monitor/AreaChart.h"
#include "app/monitor/MemoryBar.h"
#include "app/monitor/MonitorPanel.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimServices.h"
#include "tests/app/base/ShellFixture.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::ShellFixture;
using testing::StubReadings;
using testing::stubMonitor;
using Battery = SystemStats::Battery;

TEST(MonitorPanel, AreaChartPointsFillTheWidthFromTheRight)
{
    const QSizeF size(118, 44);
    std::vector<double> full(60, 0.5);
    auto points = AreaChart::points(full, 1, size);
    ASSERT_EQ(points.size(), 60u);
    EXPECT_DOUBLE_EQ(points.front().x(), 0);
    EXPECT_DOUBLE_EQ(points.back().x(), 118);
    EXPECT_DOUBLE_EQ(points[1].x(), 2);
    EXPECT_DOUBLE_EQ(points.front().y(), 44 - 1 - 0.5 * 44 * 0.92);

    points = AreaChart::points({0, 1, 7, -3}, 1, size);
    EXPECT_DOUBLE_EQ(points[0].x(), 56 * 2);
    EXPECT_DOUBLE_EQ(points[0].y(), 43) << "zero lies one point above the bottom";
    EXPECT_DOUBLE_EQ(points[1].y(), 43 - 44 * 0.92);
    EXPECT_DOUBLE_EQ(points[2].y(), points[1].y()) << "at most the ceiling";
    EXPECT_DOUBLE_EQ(points[3].y(), 43);

    EXPECT_DOUBLE_EQ(AreaChart::points({1e-12}, 0, size)[0].y(), 43 - 44 * 0.92 * 0.001) << "ceiling at least 1e-9";
    EXPECT_DOUBLE_EQ(AreaChart::points({5}, -1, size)[0].y(), 43 - 44 * 0.92);
    EXPECT_DOUBLE_EQ(AreaChart::points({0.3}, 1, size)[0].x(), 118) << "a single value at the right edge";
    EXPECT_TRUE(AreaChart::points({}, 1, size).empty());
}

TEST(MonitorPanel, BatterySymbolsSharesAndScales)
{
    const std::vector<std::pair<Battery, const char*>> symbols{
        {{12, false, false, {}}, "battery.0"},   {{13, false, false, {}}, "battery.25"},
        {{37, false, false, {}}, "battery.25"},  {{38, false, false, {}}, "battery.50"},
        {{62, false, true, {}}, "battery.50"},   {{63, false, true, {}}, "battery.75"},
        {{87, false, true, {}}, "battery.75"},   {{88, false, true, {}}, "battery.100"},
        {{5, true, true, {}}, "battery.100.bolt"},
    };
    for (const auto& [battery, symbol] : symbols)
        EXPECT_STREQ(MonitorPanel::batterySymbol(battery), symbol) << battery.percent;
    EXPECT_TRUE(MonitorPanel::batteryIsLow({20, false, false, {}}));
    EXPECT_FALSE(MonitorPanel::batteryIsLow({21, false, false, {}}));
    EXPECT_FALSE(MonitorPanel::batteryIsLow({20, false, true, {}}));

    EXPECT_EQ(MonitorPanel::processShare(2.496), "250%");
    EXPECT_EQ(MonitorPanel::processShare(0.004), "0%");
    EXPECT_EQ(MonitorPanel::processShare(0.005), "1%");
    EXPECT_EQ(MonitorPanel::processShare(1.5), "150%");

    SystemStats::History down(60), up(60);
    EXPECT_EQ(MonitorPanel::networkCeiling(down, up), 50'000);
    down.append(2'000'000);
    up.append(10'000);
    EXPECT_EQ(MonitorPanel::networkCeiling(down, up), 2'000'000);

    const SystemStats::Memory empty{};
    const auto widths = MemoryBar::segmentWidths(empty, 276);
    EXPECT_EQ(widths, (std::array<double, 3>{0, 0, 0})) << "a total of 0 counts as 1 byte";
    const auto split = MemoryBar::segmentWidths({1000, 700, 500, 100, 100, 250}, 200);
    EXPECT_EQ(split, (std::array<double, 3>{100, 20, 20}));
}

struct PanelFixture : ShellFixture {
    StubReadings readings;
    std::unique_ptr<SystemMonitor> monitor = stubMonitor(readings);
    desktop::SimDesktop& sim = desktop::SimDesktop::shared();

    PanelFixture() { sim.reset(); }

    std::unique_ptr<MonitorPanel> panel()
    {
        return std::make_unique<MonitorPanel>(*monitor, *localization, sim.workspace());
    }
};

TEST(MonitorPanel, SectionsFollowTheReadings)
{
    PanelFixture f;
    f.readings.ticks = SystemStats::CPUTicks{0, 0, 0, 0};
    f.monitor->sample();
    auto panel = f.panel();
    EXPECT_EQ(panel->width(), MonitorPanel::fixedWidth);
    EXPECT_TRUE(panel->memoryCard()->isHidden()) << "no memory reading";
    EXPECT_TRUE(panel->batteryRow()->isHidden()) << "no battery";
    EXPECT_TRUE(panel->processSection()->isHidden()) << "no ranking yet";
    EXPECT_EQ(panel->intervalLabel()->text(), "every 2 s");
    const int bare = panel->height();

    f.readings.memory = SystemStats::Memory{8ull << 30, 3ull << 30, 2ull << 30, 1ull << 30, 0, 1ull << 30};
    f.readings.battery = Battery{20, false, false, 95};
    f.readings.advance(2);
    f.readings.ticks = SystemStats::CPUTicks{30, 20, 50, 0};
    f.monitor->sample();
    EXPECT_FALSE(panel->memoryCard()->isHidden());
    EXPECT_FALSE(panel->batteryRow()->isHidden());
    EXPECT_EQ(panel->cpuValue()->text(), "50%");
    EXPECT_EQ(panel->batterySummary()->text(), "20%, 1:35 left");
    const QImage icon = panel->batteryIcon()->pixmap().toImage();
    bool red = false;
    for (int x = 0; x < icon.width() && !red; ++x) {
        for (int y = 0; y < icon.height() && !red; ++y) {
            const QColor c = icon.pixelColor(x, y);
            red = c.alpha() > 200 && c.red() > 200 && c.green() < 100;
        }
    }
    EXPECT_TRUE(red) << "a low battery off the mains is red";
    EXPECT_GT(panel->height(), bare) << "the panel grows with its sections";

    // The busiest processes: at most five, with their shares.
    f.monitor->setWantsTopProcesses(true);
    f.readings.processes = {};
    for (int pid = 1; pid <= 7; ++pid)
        f.readings.processes[pid] = {"process " + std::to_string(pid), 0};
    f.monitor->sampleProcesses(f.readings.now);
    f.readings.advance(2);
    for (int pid = 1; pid <= 7; ++pid)
        f.readings.processes[pid].nanos = static_cast<std::uint64_t>(pid) * 1'000'000'000;
    f.readings.processes[7].name = "a process with a name far too long to fit on one line of the panel";
    f.monitor->sample();
    EXPECT_FALSE(panel->processSection()->isHidden());
    ASSERT_EQ(panel->processNames().size(), 5u);
    EXPECT_EQ(panel->processShares()[0]->text(), "350%");
    EXPECT_TRUE(panel->processNames()[0]->text().endsWith(QChar(0x2026))) << "cut to one line";
    EXPECT_EQ(panel->processShares()[4]->text(), "150%");
}

TEST(MonitorPanel, NetworkGraphsShareOneScaleAndTheFooterOpensTheMonitor)
{
    PanelFixture f;
    f.readings.network = SystemStats::NetworkCounters{0, 0};
    f.monitor->sample();
    f.readings.advance(2);
    f.readings.network = SystemStats::NetworkCounters{4'000'000, 200'000};
    f.monitor->sample();
    auto panel = f.panel();
    EXPECT_EQ(panel->downChart()->ceiling(), 2'000'000);
    EXPECT_EQ(panel->upChart()->ceiling(), 2'000'000);

    panel->systemMonitorButton()->click();
    ASSERT_EQ(f.sim.launchedPrograms.size(), 1u);
    EXPECT_EQ(f.sim.launchedPrograms[0], "gnome-system-monitor");
    EXPECT_EQ(MonitorPanel::systemMonitors().size(), 5u);

    f.localization->setCurrentLanguage("de");
    panel->refresh();
    EXPECT_EQ(panel->systemMonitorButton()->text(), "Systemmonitor");
    EXPECT_EQ(panel->intervalLabel()->text(), "alle 2 s");
}

} // namespace
} // namespace quillmere
