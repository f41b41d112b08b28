#include "platform/desktop/Backend.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/VirtualKeys.h"
#include "tests/platform/desktop/LiveTools.h"
#include "tests/platform/desktop/X11Peer.h"
#include "tests/support/LiveX.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

// Posting and watching keys on a real X server, with a peer window of the
// test's own that logs what it receives and xdotool as the other XTest
// client.

namespace quillmere::desktop {
namespace {

using namespace std::chrono_literals;
constexpr std::uint16_t shiftMask = 1, controlMask = 4, mod1Mask = 8, mod4Mask = 64;
constexpr std::uint16_t chordBits = shiftMask | controlMask | mod1Mask | mod4Mask;

void post(int keyCode, ModifierFlags modifiers, std::int64_t userData = 0)
{
    KeyEvent down = makeKeyEvent(keyCode, modifiers, KeyEvent::Type::keyDown);
    down.userData = userData;
    KeyEvent up = makeKeyEvent(keyCode, 0, KeyEvent::Type::keyUp);
    up.userData = userData;
    ASSERT_TRUE(events::postKey(down));
    ASSERT_TRUE(events::postKey(up));
}

class LiveKeysChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUILLMERE_LIVE_CHILD_ONLY();
        ASSERT_EQ(backend(), Backend::live);
        ASSERT_TRUE(peer.isOpen());
        peer.focus();
        v = peer.keycode("v");
        ASSERT_NE(v, 0);
    }
    // Keys still on their way reach this test's taps, not the next one's.
    void TearDown() override { QTest::qWait(100); }

    testing::X11Peer peer;
    std::uint8_t v = 0;
};

TEST_F(LiveKeysChild, CommandVPostedUnderAHeldShiftArrivesAsControlAlone)
{
    ASSERT_TRUE(Permissions::shared().accessibilityTrusted());
    ASSERT_TRUE(testing::xdotool({"keydown", "shift"}));
    const std::unique_ptr<void, void (*)(void*)> letGo(nullptr, [](void*) { testing::xdotool({"keyup", "shift"}); });
    post(keycode::v, modifier::command);
    ASSERT_TRUE(peer.waitForKeys([&](const auto&) { return !peer.presses(v).empty(); }));
    EXPECT_EQ(peer.presses(v).front().state & chordBits, controlMask);
    // Shift is pressed again afterwards: the user still holds it.
    const std::uint8_t shift = peer.keycode("Shift_L");
    EXPECT_TRUE(peer.waitForKeys([&](const auto&) {
        const auto shifts = peer.presses(shift);
        return !shifts.empty() && shifts.back().at > peer.presses(v).front().at;
    }));
    EXPECT_TRUE(peer.modifierState() & shiftMask);
    ASSERT_TRUE(testing::xdotool({"keyup", "shift"}));

    // A plain key keeps the modifiers it names, here Option and Shift.
    peer.clearKeys();
    post(keycode::v, modifier::option | modifier::shift);
    ASSERT_TRUE(peer.waitForKeys([&](const auto&) { return !peer.presses(v).empty(); }));
    EXPECT_EQ(peer.presses(v).front().state & chordBits, shiftMask | mod1Mask);
}

TEST_F(LiveKeysChild, OwnPostsAreKnownAmidAnotherClientsTyping)
{
    std::vector<KeyEvent> seen;
    EventTap tap([&](const KeyEvent& event) {
        seen.push_back(event);
        return true;
    }, [] {});
    ASSERT_TRUE(tap.isActive());
    QTest::qWait(100);

    // A shifted key, Caps Lock on and off; then xdotool types a's while we
    // post marked b's and an unmarked d.
    ASSERT_TRUE(testing::xdotool({"key", "shift+e", "Caps_Lock", "Caps_Lock"}));
    const int typed = 30;
    QProcess xdotool;
    xdotool.start("xdotool", {"type", "--delay", "8", QString(typed, 'a')});
    ASSERT_TRUE(xdotool.waitForStarted());
    for (int i = 0; i < 10; ++i) {
        post(keycode::b, 0, ownEventMark);
        if (i == 5)
            post(keycode::d, 0);
        QTest::qWait(12);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::count_if(seen.begin(), seen.end(), [](const KeyEvent& e) { return e.keyCode == keycode::a; })
            == typed;
    }, 3000));
    QTest::qWait(100);

    int as = 0, bs = 0, ds = 0;
    for (const KeyEvent& event : seen) {
        if (event.keyCode == keycode::a) {
            ++as;
            EXPECT_EQ(event.userData, 0) << "xdotool's key taken for ours";
            EXPECT_EQ(event.characters, "a");
        } else if (event.keyCode == keycode::b) {
            ++bs;
            EXPECT_TRUE(event.carriesOwnMark());
        } else if (event.keyCode == keycode::d) {
            ++ds;
            EXPECT_EQ(event.userData, 0) << "an unmarked post is treated as the user's";
        }
    }
    EXPECT_EQ(as, typed);
    EXPECT_EQ(bs, 10);
    EXPECT_EQ(ds, 1);
    // Key-downs only: no releases, and the modifier and lock keys only as
    // flags of the keys they change.
    for (const KeyEvent& event : seen)
        EXPECT_TRUE(event.isDown());
    ASSERT_EQ(seen.size(), std::size_t(typed + 10 + 1 + 1));
    const auto e = std::find_if(seen.begin(), seen.end(), [](const KeyEvent& k) { return k.keyCode == keycode::e; });
    ASSERT_NE(e, seen.end());
    EXPECT_EQ(e->modifiers, modifier::shift);
    EXPECT_EQ(e->characters, "E");
    EXPECT_EQ(e->charactersIgnoringModifiers, "E");
}

TEST_F(LiveKeysChild, AHeldChordReachesItsApplicationOnlyAfterTheHandler)
{
    enum class Verdict { pass, drop, slow };
    Verdict verdict = Verdict::pass;
    std::vector<std::size_t> peerPressesAtHandler;
    std::vector<KeyEvent> seen;
    std::chrono::steady_clock::time_point handlerEnd;
    EventTap tap([&](const KeyEvent& event) {
        seen.push_back(event);
        if (event.keyCode != keycode::v || event.modifiers != modifier::command)
            return true;
        peerPressesAtHandler.push_back(peer.presses(v).size());
        if (verdict == Verdict::slow)
            QTest::qSleep(600);
        handlerEnd = std::chrono::steady_clock::now();
        return verdict != Verdict::drop;
    }, [] {});
    ASSERT_TRUE(tap.isActive());
    ASSERT_TRUE(tap.holdChord(keycode::v, modifier::command));

    // The user's ⌘V: the handler runs while the peer still waits.
    ASSERT_TRUE(testing::xdotool({"key", "ctrl+v"}));
    ASSERT_TRUE(peer.waitForKeys([&](const auto&) { return !peer.presses(v).empty(); }));
    ASSERT_EQ(peerPressesAtHandler, std::vector<std::size_t>{0});
    EXPECT_EQ(peer.presses(v).front().state & chordBits, controlMask);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const KeyEvent& e) { return e.keyCode == keycode::v; }), 1)
        << "the held key reached the tap once, not again as a raw key";

    // Dropped: it never arrives.
    verdict = Verdict::drop;
    ASSERT_TRUE(testing::xdotool({"key", "ctrl+v"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return peerPressesAtHandler.size() == 2; }, 3000));
    QTest::qWait(400);
    EXPECT_EQ(peer.presses(v).size(), 1u);
    // The keyboard is the peer's again: a plain key goes through.
    ASSERT_TRUE(testing::xdotool({"key", "x"}));
    EXPECT_TRUE(peer.waitForKeys([&](const auto&) { return !peer.presses(peer.keycode("x")).empty(); }));

    // A handler too slow: the key goes on after 200 ms, before it returns.
    verdict = Verdict::slow;
    ASSERT_TRUE(testing::xdotool({"key", "ctrl+v"}));
    ASSERT_TRUE(peer.waitForKeys([&](const auto&) { return peer.presses(v).size() == 2; }, 3000));
    ASSERT_EQ(peerPressesAtHandler.size(), 3u);
    EXPECT_LT(peer.presses(v).back().at, handlerEnd);

    // Our own marked ⌘V passes without the handler; an unmarked one (direct
    // pasting) is handled like the user's.
    verdict = Verdict::pass;
    post(keycode::v, modifier::command, ownEventMark);
    ASSERT_TRUE(peer.waitForKeys([&](const auto&) { return peer.presses(v).size() == 3; }));
    EXPECT_EQ(peerPressesAtHandler.size(), 3u);
    post(keycode::v, modifier::command);
    ASSERT_TRUE(peer.waitForKeys([&](const auto&) { return peer.presses(v).size() == 4; }));
    EXPECT_EQ(peerPressesAtHandler, (std::vector<std::size_t>{0, 1, 1, 3}));
}

TEST_F(LiveKeysChild, AnotherClientHoldingTheKeyboardSilencesKeyDowns)
{
    std::string tapped, monitored;
    EventTap tap([&](const KeyEvent& event) {
        tapped += event.characters;
        return true;
    }, [] {});
    GlobalKeyMonitor monitor([&](const KeyEvent& event) { monitored += event.characters; });
    ASSERT_TRUE(tap.isActive());
    ASSERT_TRUE(monitor.isActive());
    Permissions& permissions = Permissions::shared();
    EXPECT_FALSE(permissions.secureKeyboardEntry());

    // A password prompt takes the keyboard.
    ASSERT_TRUE(peer.grabKeyboard());
    QTest::qWait(300);
    EXPECT_TRUE(permissions.secureKeyboardEntry());
    ASSERT_TRUE(testing::xdotool({"type", "secret"}));
    const std::uint8_t s = peer.keycode("s");
    ASSERT_TRUE(peer.waitForKeys([&](const auto&) { return !peer.presses(s).empty(); }));
    QTest::qWait(200);
    EXPECT_EQ(tapped, "");
    EXPECT_EQ(monitored, "");

    peer.ungrabKeyboard();
    QTest::qWait(300);
    EXPECT_FALSE(permissions.secureKeyboardEntry());
    ASSERT_TRUE(testing::xdotool({"type", "open"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tapped == "open"; }, 3000)) << tapped;
    EXPECT_EQ(monitored, "open");
}

TEST_F(LiveKeysChild, AskingForSecureEntryIsCheap)
{
    Permissions& permissions = Permissions::shared();
    permissions.secureKeyboardEntry();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 1000; ++i)
        permissions.secureKeyboardEntry();
    // At most one probe (a round trip) every 250 ms.
    EXPECT_LT(timer.elapsed(), 100);
}

TEST_F(LiveKeysChild, TheLayoutFollowsTheServersKeymap)
{
    ASSERT_EQ(KeyboardLayout::current()->translate(keycode::y), "y");
    ASSERT_TRUE(testing::runClient("setxkbmap", {"de"}));
    EXPECT_TRUE(QTest::qWaitFor([] { return KeyboardLayout::current()->translate(keycode::y) == "z"; }, 3000));
    EXPECT_EQ(KeyboardLayout::current()->keyCodeTyping("z"), keycode::y);
    ASSERT_TRUE(testing::runClient("setxkbmap", {"us"}));
    EXPECT_TRUE(QTest::qWaitFor([] { return KeyboardLayout::current()->translate(keycode::y) == "y"; }, 3000));
}

TEST_F(LiveKeysChild, TheAppsOwnKeysAreKnownByPositionOnAGermanKeyboard)
{
    QLineEdit field;
    field.show();
    field.activateWindow();
    field.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    std::vector<KeyEvent> seen;
    LocalKeyMonitor monitor([&](const KeyEvent& event, QWidget*) {
        seen.push_back(event);
        return false;
    });
    ASSERT_TRUE(testing::runClient("setxkbmap", {"de"}));
    const std::unique_ptr<void, void (*)(void*)> back(nullptr, [](void*) { testing::runClient("setxkbmap", {"us"}); });
    QTest::qWait(200);

    // German "z" sits where the US "y" does; ⌃Z is Super on that same key.
    ASSERT_TRUE(testing::xdotool({"key", "z"}));
    ASSERT_TRUE(testing::xdotool({"key", "super+z"}));
    ASSERT_TRUE(testing::xdotool({"key", "odiaeresis"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 3; }, 3000));
    EXPECT_EQ(seen[0].keyCode, keycode::y);
    EXPECT_EQ(seen[0].characters, "z");
    EXPECT_EQ(seen[0].charactersIgnoringModifiers, "z");
    EXPECT_EQ(seen[1].keyCode, keycode::y);
    EXPECT_EQ(seen[1].modifiers & modifier::chordMask, modifier::control);
    EXPECT_EQ(seen[1].charactersIgnoringModifiers, "z");
    EXPECT_EQ(seen[2].keyCode, keycode::semicolon);
    EXPECT_EQ(seen[2].characters, "ö");
    // The field got the keys the layout types.
    EXPECT_TRUE(field.text().startsWith("z") && field.text().endsWith(QString::fromUtf8("ö"))) << field.text().toStdString();
}

TEST(LiveKeys, PostAndWatchUnderXvfb)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_TRUE(testing::programsInstalled({"xdotool", "setxkbmap"}));
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const testing::ChildRun child = testing::runLiveChild(server, "LiveKeysChild.*", 90000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere::desktop
