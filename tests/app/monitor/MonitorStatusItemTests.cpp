#include "StubSystem.h"

#include "app/monitor/MonitorBadge.h"
#include "app/monitor/MonitorPopover.h"
#include "app/monitor/MonitorStatusItem.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimServices.h"
#include "tests/app/shell/ShellFixture.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::ShellFixture;
using testing::StubReadings;
using testing::stubMonitor;

struct ItemFixture : ShellFixture {
    StubReadings readings;
    std::unique_ptr<SystemMonitor> monitor = stubMonitor(readings);

    ItemFixture()
    {
        desktop::SimDesktop::shared().reset();
        start();
        readings.ticks = SystemStats::CPUTicks{10, 10, 80, 0};
        readings.network = SystemStats::NetworkCounters{0, 0};
    }

    std::unique_ptr<MonitorStatusItem> item()
    {
        return std::make_unique<MonitorStatusItem>(*monitor, *preferences, *localization,
                                                   desktop::SimDesktop::shared().workspace());
    }

    int timers() const { return static_cast<int>(monitor->findChildren<QTimer*>().size()); }

    static desktop::Rect anchor()
    {
        const auto screen = *desktop::screens::main();
        return {{screen.frame.maxX() - 120, screen.frame.maxY() - 24}, {80, 24}};
    }
};

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

TEST(MonitorStatusItem, FollowsTheSettingAndDrawsAtOnce)
{
    ItemFixture f;
    auto item = f.item();
    settle();
    EXPECT_FALSE(item->isOn()) << "off by default";
    EXPECT_EQ(f.monitor->samples(), 0) << "no sample while off";
    EXPECT_EQ(f.timers(), 0);

    f.preferences->setMonitorEnabled(true);
    settle();
    EXPECT_TRUE(item->isOn());
    EXPECT_EQ(f.monitor->samples(), 1) << "the first sample at once, not 2 s later";
    EXPECT_EQ(f.timers(), 1);
    ASSERT_FALSE(item->face().image.isNull());
    EXPECT_EQ(item->face().image.height(), 22 * item->face().image.devicePixelRatio());
    EXPECT_EQ(item->face().spoken.toStdString(), MonitorBadge::spoken(*f.monitor));

    // Another setting: the same sampler and timer, a new picture at once.
    QSignalSpy redrawn(item.get(), &MonitorStatusItem::faceChanged);
    const int wide = item->face().image.width();
    f.preferences->setMonitorCPU(false);
    f.preferences->setMonitorMemory(false);
    f.preferences->setMonitorNetwork(false);
    f.preferences->setMonitorBattery(false);
    f.preferences->setPaused(true);
    settle();
    EXPECT_EQ(f.timers(), 1);
    EXPECT_EQ(f.monitor->samples(), 1);
    EXPECT_GE(redrawn.count(), 1);
    EXPECT_LT(item->face().image.width(), wide) << "the plain CPU cell";

    // Every sample redraws.
    redrawn.clear();
    f.readings.advance(2);
    f.readings.ticks = SystemStats::CPUTicks{60, 10, 80, 0};
    f.monitor->sample();
    settle();
    EXPECT_EQ(redrawn.count(), 1);
    EXPECT_TRUE(item->face().spoken.startsWith("CPU 100%"));

    f.preferences->setMonitorEnabled(false);
    settle();
    EXPECT_FALSE(item->isOn());
    EXPECT_EQ(f.timers(), 0) << "the sampler stops";
    f.monitor->sample();
    redrawn.clear();
    settle();
    EXPECT_EQ(redrawn.count(), 0) << "no redraw while off";
}

TEST(MonitorStatusItem, ThePopoverRanksProcessesWhileItShows)
{
    ItemFixture f;
    f.preferences->setMonitorEnabled(true);
    auto item = f.item();
    EXPECT_TRUE(item->isOn()) << "on at start when the setting is";

    item->toggle(ItemFixture::anchor());
    EXPECT_TRUE(item->popover().isShown());
    EXPECT_TRUE(f.monitor->wantsTopProcesses());
    EXPECT_EQ(f.readings.processReads, 1) << "ranked at once";

    item->toggle(ItemFixture::anchor());
    EXPECT_FALSE(item->popover().isShown());
    EXPECT_FALSE(f.monitor->wantsTopProcesses());

    // Closed from elsewhere: the ranking stops as well.
    item->toggle(ItemFixture::anchor());
    item->popover().hide();
    EXPECT_FALSE(f.monitor->wantsTopProcesses());

    // Turned off while it shows: closed, ranking off, sampler stopped.
    item->toggle(ItemFixture::anchor());
    ASSERT_TRUE(item->popover().isShown());
    f.preferences->setMonitorEnabled(false);
    settle();
    EXPECT_FALSE(item->popover().isShown());
    EXPECT_FALSE(f.monitor->wantsTopProcesses());
    EXPECT_FALSE(f.monitor->isRunning());

    item->toggle(ItemFixture::anchor());
    EXPECT_FALSE(item->popover().isShown()) << "no item, no popover";
}

} // namespace
} // namespace quillmere
