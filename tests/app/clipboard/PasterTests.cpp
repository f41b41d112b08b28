#include "app/clipboard/Paster.h"
#include "app/kit/Toast.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace desktop;

class PasterTest : public ::testing::Test {
protected:
    void SetUp() override { SimDesktop::shared().reset(); }

    static SimApplication& front() { return *SimDesktop::shared().application(SimDesktop::shared().frontPid()); }
};

TEST_F(PasterTest, PastesIntoTheFrontApplicationWithTheUsKey)
{
    SimDesktop::shared().pasteboard().setString("from history");
    Paster::pasteIntoFrontApp();
    SimDesktop::shared().deliverPostedEvents();

    ASSERT_EQ(front().received.size(), 2u);
    EXPECT_EQ(front().pastes, std::vector<std::string>{"from history"});
}

TEST_F(PasterTest, PostsTheKeyTypingVWithExactlyCommandAndNoMark)
{
    struct Row {
        const char* name;
        std::map<int, KeyboardLayout::Keys> keys;
        int expected;
    };
    // Dvorak types "v" on the ANSI period key (47); a layout without "v"
    // falls back to the ANSI V key.
    const std::vector<Row> rows{
        {"dvorak", {{keycode::period, {"v", "V"}}, {keycode::v, {".", ">"}}}, keycode::period},
        {"no v", {{keycode::a, {"a", "A"}}}, Paster::fallbackKeyCode},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimDesktop::shared().reset();
        const KeyboardLayout layout(row.keys);
        Paster::pasteIntoFrontApp(&layout);
        SimDesktop::shared().deliverPostedEvents();

        const std::vector<KeyEvent>& got = front().received;
        ASSERT_EQ(got.size(), 2u);
        EXPECT_TRUE(got[0].isDown());
        EXPECT_EQ(got[0].keyCode, row.expected);
        EXPECT_EQ(got[0].modifiers, modifier::command);
        EXPECT_FALSE(got[0].carriesOwnMark());
        EXPECT_FALSE(got[1].isDown());
        EXPECT_EQ(got[1].keyCode, row.expected);
        EXPECT_EQ(got[1].modifiers, 0u);
        EXPECT_FALSE(got[1].carriesOwnMark());
    }
    EXPECT_EQ(Paster::pasteKeyCode(nullptr), Paster::fallbackKeyCode);
}

TEST_F(PasterTest, PermissionTestAndRequest)
{
    SimDesktop& sim = SimDesktop::shared();
    EXPECT_TRUE(Paster::mayPostKeys());
    sim.permissions.accessibility = false;
    EXPECT_TRUE(Paster::mayPostKeys());
    sim.permissions.eventTap = false;
    EXPECT_FALSE(Paster::canMakeEventTap());
    EXPECT_FALSE(Paster::mayPostKeys());

    // Nothing to open here: the request says what is missing instead.
    Paster::requestPermission();
    EXPECT_EQ(sim.accessibilityPrompts, 1);
    EXPECT_TRUE(sim.openedURLs.empty());
    EXPECT_TRUE(Toast::current()) << "a toast says what is missing";
}

} // namespace
} // namespace quillmere
