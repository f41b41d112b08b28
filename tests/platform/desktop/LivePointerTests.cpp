#include "platform/desktop/Backend.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/PointerMonitor.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/SyntheticEvents.h"
#include "tests/platform/desktop/X11Peer.h"
#include "tests/support/LiveX.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

// The pointer on a real X server: watching its moves and clicks in y-up
// points, and posting clicks, wheel steps and jumps into a peer window.

namespace quillmere::desktop {
namespace {

// The test's Xvfb is 1440 × 900; the peer's window sits at (40, 40) in X's
// y-down pixels, 320 × 120 large.
constexpr double screenHeight = 900;
Point pointAt(int x, int y)
{
    return {double(x), screenHeight - y};
}

TEST(LivePointerChild, MovesAndClicksArriveInPointsAndPostsReachThePeer)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(backend(), Backend::live);
    testing::X11Peer peer;
    ASSERT_TRUE(peer.isOpen());
    QTest::qWait(100);

    std::vector<Point> moves;
    std::vector<std::pair<Point, PointerButton>> downs;
    int tapClicks = 0;
    GlobalPointerMonitor monitor([&](Point at) { moves.push_back(at); },
                                 [&](Point at, PointerButton button) { downs.emplace_back(at, button); });
    EventTap tap([](const KeyEvent&) { return true; }, [&] { ++tapClicks; });
    ASSERT_TRUE(monitor.isActive());
    QTest::qWait(100);

    // A jump moves the pointer without an event; a posted move is reported,
    // in points with y up.
    ASSERT_TRUE(events::warpPointer(pointAt(200, 100)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screens::pointerLocation() == pointAt(200, 100); }, 3000));
    ASSERT_TRUE(events::postMouse({events::MouseEvent::Type::moved, pointAt(210, 110)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !moves.empty() && moves.back() == pointAt(210, 110); }, 3000));

    // Clicks reach the peer's window where they were posted, and both the
    // monitor and the tap hear of them.
    // (The place of a press is read as it is reported: a click follows
    // once the first one has been.)
    ASSERT_TRUE(events::postMouse({events::MouseEvent::Type::leftDown, pointAt(100, 80)}));
    ASSERT_TRUE(events::postMouse({events::MouseEvent::Type::leftUp, pointAt(100, 80)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return downs.size() == 1; }, 3000));
    ASSERT_TRUE(events::postMouse({events::MouseEvent::Type::rightDown, pointAt(110, 90)}));
    ASSERT_TRUE(events::postMouse({events::MouseEvent::Type::rightUp, pointAt(110, 90)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return downs.size() == 2 && peer.buttons().size() == 2; }, 3000));
    EXPECT_EQ(downs[0].first, pointAt(100, 80));
    EXPECT_EQ(downs[0].second, PointerButton::left);
    EXPECT_EQ(downs[1].first, pointAt(110, 90));
    EXPECT_EQ(downs[1].second, PointerButton::right);
    EXPECT_EQ(tapClicks, 2);
    EXPECT_EQ(peer.buttons()[0].button, 1);
    EXPECT_EQ(peer.buttons()[0].x, 60);
    EXPECT_EQ(peer.buttons()[0].y, 40);
    EXPECT_EQ(peer.buttons()[1].button, 3);

    // ⌘-click: Control is down for the press.
    ASSERT_TRUE(events::postMouse({events::MouseEvent::Type::leftDown, pointAt(100, 80), modifier::command}));
    ASSERT_TRUE(events::postMouse({events::MouseEvent::Type::leftUp, pointAt(100, 80)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.buttons().size() == 3 && downs.size() == 3; }, 3000));
    EXPECT_EQ(peer.buttons()[2].state & 0x4, 0x4);

    // Wheel steps of 40 pixels: 100 pixels towards the end are 3 steps of
    // button 5; 10 pixels back are still one step of button 4.
    ASSERT_TRUE(events::postScroll(pointAt(150, 100), 100));
    ASSERT_TRUE(events::postScroll(pointAt(150, 100), -10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.buttons().size() == 7; }, 3000));
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(peer.buttons()[i].button, 5);
    EXPECT_EQ(peer.buttons()[6].button, 4);
    EXPECT_EQ(peer.buttons()[6].x, 110);
    EXPECT_EQ(peer.buttons()[6].y, 60);
    EXPECT_EQ(downs.size(), 3u) << "wheel steps are no clicks";

    // A burst of moves is reported at most 60 times a second, ending where
    // the pointer stopped.
    QTest::qWait(100);
    moves.clear();
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < 300; ++i)
        events::postMouse({events::MouseEvent::Type::moved, pointAt(300 + i, 300)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !moves.empty() && moves.back() == pointAt(599, 300); }, 3000));
    const double seconds = burst.elapsed() / 1000.0;
    EXPECT_LE(moves.size(), std::size_t(std::ceil(seconds * 60)) + 2) << moves.size() << " in " << seconds << " s";
}

TEST(LivePointer, IsWatchedAndPostedUnderXvfb)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const testing::ChildRun child = testing::runLiveChild(server, "LivePointerChild.*", 60000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere::desktop
