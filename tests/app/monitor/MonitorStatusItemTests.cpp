#include "StubSystem.h"

#include "app/menubar/MenuBarItems.h"
#include "app/monitor/MonitorBadge.h"
#include "app/monitor/MonitorPopover.h"
#include "app/monitor/MonitorStatusItem.h"
#include "platform/desktop/DesktopTexts.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimServices.h"
#include "platform/desktop/sim/SimStatusBar.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/base/ShellFixture.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using desktop::StatusItem;
using testing::ShellFixture;
using testing::StubReadings;
using testing::stubMonitor;

const std::string placeKey = std::string("NSStatusItem Preferred Position ") + MonitorStatusItem::autosaveName;

struct ItemFixture : ShellFixture {
    StubReadings readings;
    std::unique_ptr<SystemMonitor> monitor = stubMonitor(readings);

    ItemFixture()
    {
        desktop::SimDesktop::shared().reset();
        desktop::appDefaults().remove(placeKey);
        start();
        readings.ticks = SystemStats::CPUTicks{10, 10, 80, 0};
        readings.network = SystemStats::NetworkCounters{0, 0};
    }
    ~ItemFixture() { desktop::appDefaults().remove(placeKey); }

    static desktop::SimStatusBar& bar() { return desktop::SimDesktop::shared().statusBar(); }

    std::unique_ptr<MonitorStatusItem> item()
    {
        return std::make_unique<MonitorStatusItem>(*monitor, *preferences, *localization,
                                                   desktop::SimDesktop::shared().workspace(), bar());
    }

    int timers() const { return static_cast<int>(monitor->findChildren<QTimer*>().size()); }

    // What the menu bar lists for the monitor's item.
    static std::optional<std::string> listedTitle(const StatusItem* item)
    {
        for (const auto& own : MenuBarItems::own()) {
            if (own.item == item)
                return own.title();
        }
        return "(not registered)";
    }
};

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

TEST(MonitorStatusItem, TheItemComesAndGoesWithTheSetting)
{
    ItemFixture f;
    auto item = f.item();
    settle();
    EXPECT_FALSE(item->isOn()) << "off by default";
    EXPECT_TRUE(f.bar().items().empty());
    EXPECT_EQ(f.monitor->samples(), 0) << "no sample while off";
    EXPECT_EQ(f.timers(), 0);

    f.preferences->setMonitorEnabled(true);
    settle();
    ASSERT_TRUE(item->isOn());
    ASSERT_EQ(f.bar().items(), std::vector<StatusItem*>{item->statusItem()});
    StatusItem& shown = *item->statusItem();
    EXPECT_EQ(shown.length(), desktop::statusItemLength::variable);
    EXPECT_EQ(shown.autosaveName(), "QuillmereMonitor");
    EXPECT_TRUE(shown.hasAction());
    EXPECT_FALSE(shown.menu());
    EXPECT_EQ(f.monitor->samples(), 1) << "the first sample at once, not 2 s later";
    EXPECT_EQ(f.timers(), 1);

    // The badge, as a template, and its spoken text as label and tool tip.
    ASSERT_FALSE(shown.image().isNull());
    EXPECT_TRUE(shown.imageIsTemplate());
    EXPECT_EQ(shown.image().deviceIndependentSize().height(), 22);
    EXPECT_EQ(shown.accessibilityDescription().toStdString(), MonitorBadge::spoken(*f.monitor));
    EXPECT_EQ(shown.toolTip(), shown.accessibilityDescription());
    EXPECT_EQ(f.bar().width(shown), shown.image().deviceIndependentSize().width() + 8) << "as wide as the badge";
    EXPECT_EQ(ItemFixture::listedTitle(&shown), shown.accessibilityDescription().toStdString());

    // Off: the item leaves the bar and the sampler stops.
    QPointer<StatusItem> first = &shown;
    f.preferences->setMonitorEnabled(false);
    settle();
    EXPECT_FALSE(item->isOn());
    EXPECT_TRUE(first.isNull()) << "removed from the bar";
    EXPECT_TRUE(f.bar().items().empty());
    EXPECT_EQ(f.timers(), 0);
    f.monitor->sample();
    settle();
    EXPECT_TRUE(f.bar().items().empty()) << "a sample while off brings nothing back";

    // On again: a new item under the same name, drawn at once.
    f.preferences->setMonitorEnabled(true);
    settle();
    ASSERT_EQ(f.bar().items().size(), 1u);
    EXPECT_EQ(item->statusItem()->autosaveName(), "QuillmereMonitor");
    EXPECT_FALSE(item->statusItem()->image().isNull());
    EXPECT_EQ(f.timers(), 1);

    // The controller gone, its item goes with it.
    item.reset();
    EXPECT_TRUE(f.bar().items().empty());
}

TEST(MonitorStatusItem, EverySampleAndSettingRedrawsTheItem)
{
    ItemFixture f;
    f.preferences->setMonitorEnabled(true);
    auto item = f.item();
    ASSERT_TRUE(item->isOn()) << "on at start when the setting is";
    StatusItem& shown = *item->statusItem();
    settle();
    EXPECT_EQ(shown.toolTip(), "CPU 0% · down 0 KB/s, up 0 KB/s");

    // A sample: new picture and texts on the next turn of the event loop.
    QSignalSpy changed(&shown, &StatusItem::changed);
    f.readings.advance(2);
    f.readings.ticks = SystemStats::CPUTicks{60, 10, 80, 0};
    f.monitor->sample();
    EXPECT_EQ(changed.count(), 0) << "not in the sampler's call";
    settle();
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(shown.toolTip().startsWith("CPU 100%")) << shown.toolTip().toStdString();
    EXPECT_EQ(shown.accessibilityDescription(), shown.toolTip());
    EXPECT_EQ(ItemFixture::listedTitle(&shown), shown.toolTip().toStdString()) << "the listed title follows";

    // Every cell switched off: the plain CPU cell, drawn at once, on the
    // same item and the same sampler.
    const qreal wide = shown.image().deviceIndependentSize().width();
    f.preferences->setMonitorCPU(false);
    f.preferences->setMonitorMemory(false);
    f.preferences->setMonitorNetwork(false);
    f.preferences->setMonitorBattery(false);
    settle();
    EXPECT_LT(shown.image().deviceIndependentSize().width(), wide);
    EXPECT_EQ(f.bar().items(), std::vector<StatusItem*>{&shown});
    EXPECT_EQ(f.timers(), 1);
    EXPECT_EQ(f.monitor->samples(), 2);
}

TEST(MonitorStatusItem, AClickOnTheItemTogglesThePanelBelowIt)
{
    ItemFixture f;
    f.preferences->setMonitorEnabled(true);
    auto item = f.item();
    StatusItem& shown = *item->statusItem();
    const desktop::Rect button = *shown.frame();

    shown.performClick();
    ASSERT_TRUE(item->popover().isShown());
    EXPECT_TRUE(f.monitor->wantsTopProcesses());
    EXPECT_EQ(f.readings.processReads, 1) << "ranked at once";
    // Hanging below the button, on top of the screen.
    const QRect placed = item->popover().geometry();
    const QPointF below = desktop::screens::toQt(desktop::Point{button.midX(), button.minY()});
    EXPECT_GT(placed.top(), below.y());
    EXPECT_LT(placed.top(), below.y() + 10);
    EXPECT_TRUE(placed.left() <= below.x() && below.x() <= placed.right() + 1);

    shown.performClick();
    EXPECT_FALSE(item->popover().isShown()) << "a second click closes it";
    EXPECT_FALSE(f.monitor->wantsTopProcesses());

    // The right button sends nothing.
    shown.performClick(desktop::StatusItemEvent::Type::rightMouseUp);
    EXPECT_FALSE(item->popover().isShown());

    // Closed from elsewhere: the ranking stops as well.
    shown.performClick();
    item->popover().hide();
    EXPECT_FALSE(f.monitor->wantsTopProcesses());

    // Turned off while it shows: closed, ranking off, sampler stopped.
    shown.performClick();
    ASSERT_TRUE(item->popover().isShown());
    f.preferences->setMonitorEnabled(false);
    settle();
    EXPECT_FALSE(item->popover().isShown());
    EXPECT_FALSE(f.monitor->wantsTopProcesses());
    EXPECT_FALSE(f.monitor->isRunning());
}

TEST(MonitorStatusItem, TheItemKeepsItsPlaceAcrossOffAndOn)
{
    ItemFixture f;
    // Another app's item, made first, would sit right of a new item.
    StatusItem* other = f.bar().statusItem(desktop::statusItemLength::square);
    desktop::appDefaults().setDouble(placeKey, 0);
    f.preferences->setMonitorEnabled(true);
    auto item = f.item();
    EXPECT_EQ(f.bar().items().front(), item->statusItem()) << "at its remembered place, the right end";

    f.preferences->setMonitorEnabled(false);
    settle();
    f.preferences->setMonitorEnabled(true);
    settle();
    ASSERT_TRUE(item->isOn());
    EXPECT_EQ(f.bar().items(), (std::vector<StatusItem*>{item->statusItem(), other}));
}

} // namespace
} // namespace quillmere
