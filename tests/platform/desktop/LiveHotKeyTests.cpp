#include "platform/desktop/Backend.h"
#include "platform/desktop/HotKeyCenter.h"
#include "platform/desktop/VirtualKeys.h"
#include "tests/platform/desktop/LiveTools.h"
#include "tests/platform/desktop/X11Peer.h"
#include "tests/support/LiveX.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Global hot keys on a real X server under openbox: the chord fires once per
// press whatever the lock keys show, and a chord another client holds is
// refused without leaving any of its variants grabbed.

namespace quillmere::desktop {
namespace {

constexpr std::uint32_t signature = 0x4D524C44;
constexpr std::uint16_t shiftMask = 1, lockMask = 2, controlMask = 4, mod1Mask = 8, mod2Mask = 16;
constexpr std::uint16_t bothLocks = lockMask | mod2Mask;

// Presses of the chord reported so far, each checked to be ours.
int pressesOf(const QSignalSpy& spy, std::uint32_t id)
{
    int count = 0;
    for (const QList<QVariant>& press : spy) {
        EXPECT_EQ(press.at(0).toUInt(), signature);
        EXPECT_NE(press.at(2).toUInt(), 0u) << "a press carries its X time";
        if (press.at(1).toUInt() == id)
            ++count;
    }
    return count;
}

TEST(LiveHotKeysChild, AChordFiresOncePerPressWhateverTheLockKeysShow)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(backend(), Backend::live);
    testing::X11Peer peer;
    ASSERT_TRUE(peer.isOpen());
    HotKeyCenter& center = HotKeyCenter::shared();
    QSignalSpy pressed(&center, &HotKeyCenter::pressed);
    ASSERT_TRUE(center.registerHotKey(keycode::c, carbon::optionKey, signature, 1));
    // Taken already, by us.
    EXPECT_FALSE(center.registerHotKey(keycode::c, carbon::optionKey, signature, 2));

    struct Case {
        const char* name;
        QStringList toggles;
        std::uint16_t locks;
    };
    const Case cases[] = {
        {"no lock", {}, 0},
        {"Caps Lock", {"Caps_Lock"}, lockMask},
        {"Num Lock", {"Num_Lock"}, mod2Mask},
        {"Caps Lock and Num Lock", {"Caps_Lock", "Num_Lock"}, lockMask | mod2Mask},
    };
    for (const Case& test : cases) {
        for (const QString& toggle : test.toggles)
            ASSERT_TRUE(testing::xdotool({"key", toggle}));
        ASSERT_EQ(peer.modifierState() & (lockMask | mod2Mask), test.locks) << test.name;
        pressed.clear();
        ASSERT_TRUE(testing::xdotool({"key", "alt+c"}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return pressed.count() > 0; }, 3000)) << test.name;
        QTest::qWait(150);
        EXPECT_EQ(pressesOf(pressed, 1), 1) << test.name;
        for (const QString& toggle : test.toggles)
            ASSERT_TRUE(testing::xdotool({"key", toggle}));
    }

    // Held for a second, the key repeats; the chord fires once.
    pressed.clear();
    ASSERT_TRUE(testing::xdotool({"keydown", "alt+c"}));
    QTest::qWait(1000);
    ASSERT_TRUE(testing::xdotool({"keyup", "c"}));
    ASSERT_TRUE(testing::xdotool({"keyup", "alt"}));
    QTest::qWait(200);
    EXPECT_EQ(pressesOf(pressed, 1), 1);
    // The next press fires again.
    ASSERT_TRUE(testing::xdotool({"key", "alt+c"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressesOf(pressed, 1) == 2; }, 3000));

    // Gone with its registration: another client can take every variant.
    center.unregisterHotKey(signature, 1);
    const std::uint8_t c = peer.keycode("c");
    for (const std::uint16_t locks : {std::uint16_t(0), lockMask, mod2Mask, bothLocks}) {
        EXPECT_TRUE(peer.grabKey(c, mod1Mask | locks)) << locks;
        peer.ungrabKey(c, mod1Mask | locks);
    }
}

TEST(LiveHotKeysChild, ChordsOtherClientsHoldAreRefusedAndLeaveNothingGrabbed)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    testing::X11Peer peer;
    ASSERT_TRUE(peer.isOpen());
    HotKeyCenter& center = HotKeyCenter::shared();

    // openbox closes windows with Alt+F4.
    EXPECT_FALSE(center.registerHotKey(keycode::f4, carbon::optionKey, signature, 10));

    // A peer holds ⌘⇧K (Ctrl+Shift+K here) without any lock: of the four
    // variants only the first is refused, and the other three must not stay.
    const std::uint8_t k = peer.keycode("k");
    ASSERT_TRUE(peer.grabKey(k, controlMask | shiftMask));
    EXPECT_FALSE(center.registerHotKey(keycode::k, carbon::cmdKey | carbon::shiftKey, signature, 11));
    for (const std::uint16_t locks : {lockMask, mod2Mask, bothLocks}) {
        EXPECT_TRUE(peer.grabKey(k, controlMask | shiftMask | locks)) << locks;
        peer.ungrabKey(k, controlMask | shiftMask | locks);
    }
    peer.ungrabKey(k, controlMask | shiftMask);

    // Free again, the chord registers and fires.
    QSignalSpy pressed(&center, &HotKeyCenter::pressed);
    ASSERT_TRUE(center.registerHotKey(keycode::k, carbon::cmdKey | carbon::shiftKey, signature, 11));
    ASSERT_TRUE(testing::xdotool({"key", "ctrl+shift+k"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressesOf(pressed, 11) == 1; }, 3000));
    center.unregisterHotKey(signature, 11);
}

// The keyboard's mapping is read again whenever another keyboard speaks
// (the XTest device's first key, a new layout, a tool binding a spare key).
// A chord that stays on its keys keeps its grab throughout: were it let go
// for a moment, a press made meanwhile would go to the window in front.
TEST(LiveHotKeysChild, AMappingChangeThatLeavesTheChordOnItsKeysNeverLetsItGo)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    testing::X11Peer peer;
    ASSERT_TRUE(peer.isOpen());
    HotKeyCenter& center = HotKeyCenter::shared();
    QSignalSpy pressed(&center, &HotKeyCenter::pressed);
    ASSERT_TRUE(center.registerHotKey(keycode::c, carbon::optionKey, signature, 20));
    const std::uint8_t c = peer.keycode("c");

    // Another client keeps trying to take the chord, as fast as it can.
    std::atomic<bool> stop = false;
    std::atomic<int> taken = 0;
    std::thread other([&] {
        testing::X11Peer thief("Quillmere test thief");
        while (!stop)
            if (thief.grabKey(c, mod1Mask)) {
                ++taken;
                thief.ungrabKey(c, mod1Mask);
            }
    });
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(peer.mapSpareKey(round % 2 ? "F20" : "F21"));
        QTest::qWait(15);
    }
    stop = true;
    other.join();
    ASSERT_TRUE(peer.mapSpareKey("NoSymbol"));
    EXPECT_EQ(taken, 0) << "the chord was free while the mapping was read again";

    ASSERT_TRUE(testing::xdotool({"key", "alt+c"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressesOf(pressed, 20) == 1; }, 3000));
    center.unregisterHotKey(signature, 20);
}

TEST(LiveHotKeys, WorkUnderXvfbAndOpenbox)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_TRUE(testing::programsInstalled({"xdotool", "openbox"}));
    const testing::XServer server(testing::XServer::Options{{1024, 768}, true});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const testing::ChildRun child = testing::runLiveChild(server, "LiveHotKeysChild.*", 60000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere::desktop
