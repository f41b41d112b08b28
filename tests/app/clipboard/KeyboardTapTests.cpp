#include "app/clipboard/KeyboardTap.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillmere {
namespace {

using namespace desktop;

class KeyboardTapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim().reset();
        editor = sim().addApplication("Editor", "com.example.editor");
        sim().makeFront(editor);
        tap.onKeyDown = [this](const KeyEvent& event) {
            seen.push_back(event);
            return pass;
        };
        tap.onPointer = [this] { ++clicks; };
    }

    static SimDesktop& sim() { return SimDesktop::shared(); }
    SimApplication& field() { return *sim().application(editor); }

    void press(int keyCode, ModifierFlags flags = 0, std::int64_t userData = 0)
    {
        KeyEvent down = makeKeyEvent(keyCode, flags, KeyEvent::Type::keyDown);
        down.userData = userData;
        KeyEvent up = makeKeyEvent(keyCode, 0, KeyEvent::Type::keyUp);
        up.userData = userData;
        sim().post(down);
        sim().post(up);
        sim().deliverPostedEvents();
    }

    std::int64_t editor = 0;
    KeyboardTap tap;
    std::vector<KeyEvent> seen;
    int clicks = 0;
    bool pass = true;
};

TEST_F(KeyboardTapTest, StartsOnceStopsInAnyStateAndStartsAfresh)
{
    tap.stop();
    EXPECT_FALSE(tap.isRunning());
    ASSERT_TRUE(tap.start());
    ASSERT_TRUE(tap.start());
    press(keycode::a);
    EXPECT_EQ(seen.size(), 1u) << "a second start installed a second tap";

    tap.stop();
    tap.stop();
    press(keycode::b);
    EXPECT_EQ(seen.size(), 1u);

    ASSERT_TRUE(tap.start());
    press(keycode::c);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].characters, "c");
    EXPECT_EQ(field().text, "abc");
}

TEST_F(KeyboardTapTest, StartsOnlyWithThePermissionOrAPossibleTap)
{
    struct Row {
        const char* name;
        bool accessibility;
        bool eventTap;
        bool starts;
    };
    const std::vector<Row> rows{
        {"neither", false, false, false},
        {"a tap can be made", false, true, true},
        {"trusted but the session refuses the tap", true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tap.stop();
        sim().permissions.accessibility = row.accessibility;
        sim().permissions.eventTap = row.eventTap;
        EXPECT_EQ(tap.start(), row.starts);
        EXPECT_EQ(tap.isRunning(), row.starts);
    }
    EXPECT_EQ(sim().accessibilityPrompts, 0) << "the tap never asks by itself";
}

TEST_F(KeyboardTapTest, HandsOnlyUnmarkedKeyDownsAndLeftOrRightClicks)
{
    ASSERT_TRUE(tap.start());
    press(keycode::v, modifier::command, ownEventMark);
    press(keycode::deleteKey, 0, ownEventMark);
    press(keycode::shift);
    press(keycode::command);
    press(keycode::rightOption);
    sim().clickPointer(PointerButton::middle);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(clicks, 0);

    press(keycode::v, modifier::command); // an unmarked ⌘V, as direct pasting posts it
    sim().clickPointer(PointerButton::left);
    sim().clickPointer(PointerButton::right);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].isDown());
    EXPECT_EQ(seen[0].modifiers, modifier::command);
    EXPECT_EQ(clicks, 2);
}

TEST_F(KeyboardTapTest, AHandlerReturningFalseDropsTheKey)
{
    ASSERT_TRUE(tap.start());
    pass = false;
    press(keycode::x);
    EXPECT_EQ(field().text, "");
    pass = true;
    press(keycode::y);
    EXPECT_EQ(field().text, "y");
}

TEST_F(KeyboardTapTest, SwitchesItselfOnAgainAfterATimeOut)
{
    ASSERT_TRUE(tap.start());
    // A tap that ignores the notice stays deaf afterwards.
    int plainSeen = 0;
    EventTap plain([&](const KeyEvent&) {
        ++plainSeen;
        return true;
    }, [] {});
    sim().timeOutTaps();
    press(keycode::a);
    sim().clickPointer();
    EXPECT_EQ(plainSeen, 0);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(clicks, 1);
    sim().timeOutTaps();
    press(keycode::b);
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
} // namespace quillmere
