#include "StubSystem.h"

#include "app/monitor/MonitorPanel.h"
#include "app/monitor/MonitorPopover.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimServices.h"
#include "tests/app/base/ShellFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::ShellFixture;
using testing::StubReadings;
using testing::stubMonitor;

TEST(MonitorPopover, HangsBelowItsAnchorAndReportsEachClosingOnce)
{
    ShellFixture f;
    desktop::SimDesktop::shared().reset();
    StubReadings readings;
    auto monitor = stubMonitor(readings);
    monitor->sample();
    MonitorPopover popover(*monitor, *f.localization, desktop::SimDesktop::shared().workspace());
    QSignalSpy closed(&popover, &MonitorPopover::closed);

    const auto screen = *desktop::screens::main();
    const desktop::Rect item{{screen.frame.maxX() - 200, screen.frame.maxY() - 24}, {80, 24}};
    popover.show(item);
    EXPECT_TRUE(popover.isShown());
    EXPECT_TRUE(popover.isVisible());
    EXPECT_EQ(popover.width(), MonitorPanel::fixedWidth);
    const QPointF itemBottom = desktop::screens::toQt(desktop::Point{item.midX(), item.minY()});
    EXPECT_GE(popover.y(), itemBottom.y()) << "below the item";
    EXPECT_NEAR(popover.geometry().center().x(), itemBottom.x(), 1.0) << "centred on it";

    popover.performClose();
    EXPECT_FALSE(popover.isVisible());
    EXPECT_EQ(closed.count(), 1);
    popover.performClose();
    EXPECT_EQ(closed.count(), 1) << "a closed popover does not close again";

    // Near the screen's edge it stays on the screen.
    popover.show({{screen.frame.maxX() - 10, screen.frame.maxY() - 24}, {10, 24}});
    const QRect room = desktop::screens::qtScreen(screen)->availableGeometry();
    EXPECT_LE(popover.geometry().right(), room.right());
    popover.hide();
    EXPECT_EQ(closed.count(), 2);
}

} // namespace
} // namespace quillmere
