#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "platform/desktop/sim/SimWindowServer.h"
#include "tests/app/menubar/ManagerFixture.h"

namespace quillmere {
namespace {

using desktop::SimBarExtra;
using testing::MenuBarManagerTest;

// Two untitled items of one application hidden left of the divider.
class MenuBarOpeningTest : public MenuBarManagerTest {
protected:
    void SetUp() override
    {
        MenuBarManagerTest::SetUp();
        start();
        tool = sim().addApplication("Tool", "com.example.tool", desktop::ActivationPolicy::accessory);
        first = bar().addExtra({.pid = tool, .width = 20, .position = 5});
        second = bar().addExtra({.pid = tool, .width = 20, .position = 6});
        ASSERT_FALSE(manager->expanded());
    }
    static desktop::SimStatusBar& bar() { return sim().statusBar(); }
    MenuBarLayout::Item listed(std::uint32_t extra) const
    {
        const auto items = MenuBarItems::all();
        for (const auto& item : items)
            if (item.windowID == MenuBarItems::accessibilityNumber(tool, extra == first ? 0 : 1))
                return item;
        return {};
    }

    std::int64_t tool = 0;
    std::uint32_t first = 0, second = 0;
};

TEST_F(MenuBarOpeningTest, OpensPressesTheRightTwinAndClosesAfterEightSeconds)
{
    const MenuBarLayout::Item item = listed(second);
    ASSERT_LT(item.frame.maxX(), 0) << "hidden past the left edge";
    manager->open(item, false);
    EXPECT_TRUE(manager->expanded());
    clock.advance(40);
    EXPECT_EQ(bar().extra(second)->presses, 1) << "the item with the same number, not the first untitled one";
    EXPECT_EQ(bar().extra(first)->presses, 0);
    clock.advance(7959);
    EXPECT_TRUE(manager->expanded());
    clock.advance(1);
    EXPECT_FALSE(manager->expanded()) << "8 seconds although automatic closing is off";
}

TEST_F(MenuBarOpeningTest, ClicksAnItemThatNeverShowsAfterTheSixteenthLook)
{
    bar().addExtra({.pid = tool, .description = "Wide", .width = 10000, .position = 1.5});
    const MenuBarLayout::Item item = listed(first);
    manager->open(item, false);
    clock.advance(600);
    EXPECT_EQ(bar().extra(first)->presses, 0);
    clock.advance(40);
    EXPECT_EQ(bar().extra(first)->presses, 1);
}

TEST_F(MenuBarOpeningTest, WithoutAccessibilityOpensAndAsksInsteadOfClicking)
{
    const MenuBarLayout::Item item = listed(first);
    sim().permissions.accessibility = false;
    sim().permissions.eventTap = false;
    manager->open(item, true);
    clock.advance(1000);
    EXPECT_TRUE(manager->expanded());
    EXPECT_TRUE(manager->showingAlwaysHidden);
    EXPECT_EQ(bar().extra(first)->presses, 0);
    EXPECT_EQ(sim().accessibilityPrompts, 1);
    ASSERT_TRUE(Toast::current());
}

TEST_F(MenuBarOpeningTest, SummonBringsAWindowedApplicationForward)
{
    const std::int64_t editor = sim().addApplication("Editor", "com.example.editor");
    const std::uint32_t extra = bar().addExtra({.pid = editor, .description = "Build", .width = 20, .position = 7});
    sim().windowServer().addWindow({.ownerPid = editor, .frame = {{100, 100}, {400, 300}}});
    MenuBarLayout::Item build;
    for (const auto& item : MenuBarItems::all())
        if (item.owner == "Editor")
            build = item;

    manager->summon(build, false, false);
    EXPECT_EQ(sim().frontPid(), editor);
    clock.advance(600);
    EXPECT_FALSE(manager->expanded()) << "a window showed: nothing opened";
    EXPECT_EQ(bar().extra(extra)->presses, 0) << "nor pressed";

    // Without a window the item is opened half a second later.
    sim().windowServer().clearWindows();
    manager->summon(build, false, false);
    clock.advance(499);
    EXPECT_FALSE(manager->expanded());
    clock.advance(1);
    EXPECT_TRUE(manager->expanded());
    clock.advance(40);
    EXPECT_EQ(bar().extra(extra)->presses, 1);
}

TEST_F(MenuBarOpeningTest, SummonOpensItemsThatHaveNoApplicationToBringForward)
{
    const std::int64_t editor = sim().addApplication("Editor", "com.example.editor");
    const std::int64_t helper = sim().addApplication("Helper", "com.example.helper");
    sim().application(helper)->bundlePath = "/Applications/Editor.app/Contents/Helper.app";
    const std::int64_t system = sim().addApplication("Keychain", "com.apple.keychain");
    sim().application(system)->bundlePath = "/System/Applications/Keychain.app";
    const auto itemOf = [](std::string owner, std::string bundle) {
        return MenuBarLayout::Item{1, std::move(owner), std::move(bundle), std::nullopt, {}};
    };
    struct Case {
        const char* what;
        MenuBarLayout::Item item;
        bool menu;
    };
    const std::vector<Case> cases{
        {"its menu is wanted", itemOf("Editor", "com.example.editor"), true},
        {"a system host", itemOf("Control Center", "com.apple.controlcenter"), false},
        {"under /System/", itemOf("Keychain", "com.apple.keychain"), false},
        {"nested in another bundle", itemOf("Helper", "com.example.helper"), false},
        {"no bundle identifier", MenuBarLayout::Item{1, "Tool", std::nullopt, std::nullopt, {}}, false},
    };
    for (const Case& c : cases) {
        manager->manual = false;
        manager->update();
        const std::int64_t front = sim().frontPid();
        manager->summon(c.item, false, c.menu);
        EXPECT_TRUE(manager->expanded()) << c.what;
        EXPECT_EQ(sim().frontPid(), front) << c.what;
    }
    EXPECT_TRUE(MenuBarManager::windowedApp(itemOf("Editor", "com.example.editor")));
    EXPECT_EQ(MenuBarManager::windowedApp(itemOf("Editor", "com.example.editor"))->pid, editor);
}

} // namespace
} // namespace quillmere
