#include "platform/desktop/Backend.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/HotKeyCenter.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/Session.h"
#include "platform/desktop/VirtualKeys.h"
#include "tests/platform/desktop/X11Peer.h"
#include "tests/support/LiveX.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Which platform Qt gets, and what a Wayland session leaves unavailable.

namespace quillmere::desktop {
namespace {

TEST(Session, TheAppRunsOnX11UnlessAskedToRunOffscreen)
{
    struct Case {
        const char* asked;
        const char* display;
        const char* chosen;
    };
    const Case cases[] = {
        {nullptr, ":1", "xcb"},
        {"wayland", ":1", "xcb"},
        {"wayland-egl", ":1", "xcb"},
        {"xcb", ":1", "xcb"},
        {"offscreen", ":1", "offscreen"},
        {"offscreen:configfile=/tmp/screens.json", nullptr, "offscreen:configfile=/tmp/screens.json"},
        {"wayland", nullptr, "wayland"}, // no X server to run on
        {nullptr, nullptr, nullptr},
    };
    for (const Case& test : cases) {
        const testing::ScopedEnv platform("QT_QPA_PLATFORM", test.asked);
        const testing::ScopedEnv display("DISPLAY", test.display);
        session::chooseQtPlatform();
        const char* chosen = std::getenv("QT_QPA_PLATFORM");
        EXPECT_EQ(std::string(chosen ? chosen : "(unset)"), std::string(test.chosen ? test.chosen : "(unset)"))
            << (test.asked ? test.asked : "unset") << " with DISPLAY " << (test.display ? test.display : "unset");
    }
}

TEST(Session, KnowsAWaylandSession)
{
    {
        const testing::ScopedEnv type("XDG_SESSION_TYPE", "wayland");
        EXPECT_TRUE(session::isWayland());
    }
    for (const char* other : {"x11", "tty", static_cast<const char*>(nullptr)}) {
        const testing::ScopedEnv type("XDG_SESSION_TYPE", other);
        EXPECT_FALSE(session::isWayland());
    }
}

TEST(SessionChild, UnderWaylandKeysAndGrabsAreUnavailableAndNothingIsGrabbed)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(backend(), Backend::live);
    ASSERT_TRUE(session::isWayland());
    EXPECT_FALSE(HotKeyCenter::shared().registerHotKey(keycode::c, carbon::optionKey, 0x4D524C44, 1));
    const EventTap tap([](const KeyEvent&) { return true; }, [] {});
    EXPECT_FALSE(tap.isActive());
    const GlobalKeyMonitor monitor([](const KeyEvent&) {});
    EXPECT_FALSE(monitor.isActive());
    EXPECT_FALSE(events::postKey(makeKeyEvent(keycode::v, modifier::command)));
    EXPECT_FALSE(Permissions::shared().accessibilityTrusted());
    EXPECT_FALSE(Permissions::shared().canMakeEventTap());
    EXPECT_FALSE(Permissions::shared().screenRecordingPreflight()) << "XWayland grabs show only X11 windows";
    EXPECT_FALSE(Permissions::shared().requestScreenRecording());

    // Alt+C is free for any other client.
    testing::X11Peer peer;
    ASSERT_TRUE(peer.isOpen());
    EXPECT_TRUE(peer.grabKey(peer.keycode("c"), 8));
}

TEST(Session, WaylandLeavesKeysAndGrabsUnavailable)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    const testing::XServer server; // XWayland's part
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QProcessEnvironment wayland;
    wayland.insert("XDG_SESSION_TYPE", "wayland");
    const testing::ChildRun child = testing::runLiveChild(server, "SessionChild.*", 60000, wayland);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere::desktop
