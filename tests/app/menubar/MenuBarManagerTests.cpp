#include "tests/app/menubar/ManagerFixture.h"

namespace quillmere {
namespace {

using desktop::StatusItemEvent;
using testing::MenuBarManagerTest;
using testing::prefix;
namespace modifier = desktop::modifier;

TEST_F(MenuBarManagerTest, SeedsThePositionsOnceAndKeepsRecordedOnes)
{
    start();
    EXPECT_EQ(desktop::appDefaults().object(prefix + MenuBarManager::toggleName)->number(), 0.0);
    EXPECT_EQ(desktop::appDefaults().object(prefix + MenuBarManager::dividerName)->number(), 1.0);
    EXPECT_FALSE(desktop::appDefaults().object(prefix + MenuBarManager::alwaysDividerName));
    EXPECT_EQ(manager->roles()->first->autosaveName(), MenuBarManager::toggleName);

    desktop::appDefaults().setDouble(prefix + MenuBarManager::toggleName, 7);
    prefs.setMenuBarManagerEnabled(false);
    settle();
    EXPECT_FALSE(manager->roles());
    EXPECT_TRUE(manager->expanded());
    prefs.setMenuBarManagerEnabled(true);
    settle();
    EXPECT_EQ(desktop::appDefaults().object(prefix + MenuBarManager::toggleName)->number(), 7.0) << "set values survive";
}

TEST_F(MenuBarManagerTest, RolesFollowRecordedPositions)
{
    start();
    auto* first = manager->roles()->first;
    auto* second = manager->roles()->second;
    desktop::appDefaults().setDouble(prefix + MenuBarManager::toggleName, 3);
    desktop::appDefaults().setDouble(prefix + MenuBarManager::dividerName, 2);
    manager->update();
    EXPECT_EQ(manager->roles()->first, second) << "the smaller number lies farther right";
    EXPECT_EQ(manager->recordedOrderForTesting(), (std::pair{2.0, 3.0}));
    desktop::appDefaults().setDouble(prefix + MenuBarManager::dividerName, 3);
    manager->update();
    EXPECT_EQ(manager->roles()->first, first) << "equal numbers keep the first";
}

TEST_F(MenuBarManagerTest, FlagsFollowEveryEvent)
{
    prefs.setMenuBarAlwaysHidden(true);
    prefs.setMenuBarRevealOnHover(true);
    settle();
    start();
    const std::int64_t other = sim().addApplication("Mail", "com.example.mail");
    const auto leftClick = [this](desktop::ModifierFlags flags) {
        return [this, flags] { arrow().performClick(StatusItemEvent::Type::leftMouseUp, flags); };
    };
    const auto menu = [this](const char* title) {
        return [this, title] {
            auto built = manager->makeMenu();
            QAction* item = menuItem(*built, L(title));
            ASSERT_TRUE(item) << title;
            item->trigger();
        };
    };
    struct Row {
        const char* event;
        std::function<void()> act;
        bool manual, hovering, heldShut, showingAlwaysHidden, expanded;
    };
    const std::vector<Row> rows{
        {"start", [] {}, false, false, false, false, false},
        {"click on the closed arrow", leftClick(0), true, false, false, false, true},
        {"⌥-click shows the always-hidden section", leftClick(modifier::option), true, false, false, true, true},
        {"⌥-click hides it, manual kept", leftClick(modifier::option), true, false, false, false, true},
        {"click on the open arrow", leftClick(0), false, false, true, false, false},
        {"pointer rests in the bar while held shut",
            [this] {
                sim().movePointer({1000, 890});
                clock.advance(400);
            },
            false, false, true, false, false},
        {"another application becomes active", [&] { sim().makeFront(other); }, false, false, false, false, false},
        {"pointer rests 0.35 s in the right half",
            [this] {
                sim().movePointer({1001, 890});
                clock.advance(349);
                EXPECT_FALSE(manager->hovering);
                clock.advance(1);
            },
            false, true, false, false, true},
        {"1.2 s after the pointer left the bar",
            [this] {
                sim().movePointer({1000, 300});
                clock.advance(1200);
            },
            false, false, false, false, false},
        {"menu Show Items", menu("Show Items"), true, false, false, false, true},
        {"menu always-hidden item", menu("Show Always Hidden Items"), true, false, false, true, true},
        {"menu Hide Items", menu("Hide Items"), false, false, false, false, false},
        {"automatic close with the pointer away",
            [this, leftClick] {
                leftClick(modifier::option)();
                manager->scheduleCollapse(1);
                clock.advance(1000);
            },
            false, false, false, false, false},
    };
    for (const Row& row : rows) {
        row.act();
        SCOPED_TRACE(row.event);
        EXPECT_EQ(manager->manual, row.manual);
        EXPECT_EQ(manager->hovering, row.hovering);
        EXPECT_EQ(manager->heldShut, row.heldShut);
        EXPECT_EQ(manager->showingAlwaysHidden, row.showingAlwaysHidden);
        EXPECT_EQ(manager->expanded(), row.expanded);
        EXPECT_EQ(divider().length(), row.expanded ? MenuBarManager::dividerLength : MenuBarManager::collapsedLength);
        EXPECT_EQ(manager->alwaysDivider()->length(), row.expanded && row.showingAlwaysHidden
                ? MenuBarManager::dividerLength
                : MenuBarManager::collapsedLength);
        EXPECT_EQ(manager->toggleSymbolForTesting(), row.expanded ? L("Hide") : L("Show"));
    }
}

TEST_F(MenuBarManagerTest, AutomaticCloseWaitsForThePointerToLeaveTheBar)
{
    prefs.setMenuBarAutoHideSeconds(5);
    settle();
    start();
    sim().movePointer({100, 895});
    arrow().performClick();
    EXPECT_TRUE(manager->expanded());
    clock.advance(5000);
    EXPECT_TRUE(manager->expanded()) << "the pointer rests in the bar";
    clock.advance(2000);
    EXPECT_TRUE(manager->expanded());
    sim().movePointer({100, 300});
    clock.advance(2000);
    EXPECT_FALSE(manager->expanded());

    manager->ignoresPointerForTesting = true;
    sim().movePointer({100, 899});
    arrow().performClick();
    clock.advance(5000);
    EXPECT_FALSE(manager->expanded());
}

TEST_F(MenuBarManagerTest, PanelModeAsksForThePanelOnAClosedArrow)
{
    prefs.setMenuBarHiddenPanel(true);
    settle();
    start();
    std::vector<bool> asked;
    manager->showHiddenPanel = [&asked](bool always) { asked.push_back(always); };
    arrow().performClick();
    arrow().performClick(StatusItemEvent::Type::leftMouseUp, modifier::option);
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
    EXPECT_FALSE(manager->manual);
    EXPECT_FALSE(manager->expanded());
    manager->setPanelOpen(true);
    EXPECT_EQ(manager->toggleSymbolForTesting(), L("Hide"));
    EXPECT_TRUE(arrow().isHighlighted());
    EXPECT_FALSE(divider().isHighlighted());
}

TEST_F(MenuBarManagerTest, AMisplacedAlwaysHiddenDividerKeepsTheSectionOpen)
{
    prefs.setMenuBarAlwaysHidden(true);
    settle();
    start();
    desktop::appDefaults().setDouble(prefix + MenuBarManager::alwaysDividerName, 0.5);
    manager->update();
    EXPECT_TRUE(manager->expanded());
    EXPECT_EQ(arrow().toolTip(), L("Quillmere: ⌘-drag the thin divider to the left of this arrow to hide icons"));
    desktop::appDefaults().setDouble(prefix + MenuBarManager::alwaysDividerName, 2);
    manager->update();
    EXPECT_FALSE(manager->expanded());
    EXPECT_EQ(arrow().toolTip(), L("Show hidden menu bar items"));
}

TEST_F(MenuBarManagerTest, ChangeWatchRevealsTwinsTradingLabels)
{
    prefs.setMenuBarRevealOnChange(true);
    settle();
    start();
    auto& bar = sim().statusBar();
    const std::int64_t clock_ = sim().addApplication("Clock", "com.example.clock");
    const std::uint32_t a = bar.addExtra({.pid = clock_, .description = "9:41", .width = 40, .position = 5});
    const std::uint32_t b = bar.addExtra({.pid = clock_, .description = "Tokyo", .width = 40, .position = 6});
    ASSERT_FALSE(manager->expanded());

    clock.advance(3000);
    EXPECT_FALSE(manager->expanded()) << "the first check only records";
    bar.extra(a)->description = "Tokyo";
    bar.extra(b)->description = "9:41";
    clock.advance(3000);
    EXPECT_TRUE(manager->expanded());
    EXPECT_EQ(manager->lastChange(), "Clock: 9:41") << "the leftmost is Clock#0";
    EXPECT_EQ(arrow().toolTip(), L("Changed: %@", "Clock: 9:41"));
    clock.advance(5200);
    EXPECT_FALSE(manager->expanded());
    EXPECT_EQ(arrow().toolTip(), L("Show hidden menu bar items"));

    // An item that comes between two checks reveals nothing.
    bar.addExtra({.pid = clock_, .description = "Paris", .width = 40, .position = 4.5});
    clock.advance(3000);
    EXPECT_FALSE(manager->expanded());
}

TEST_F(MenuBarManagerTest, StatusMenuAndTheArrangementText)
{
    start();
    auto menu = manager->makeMenu();
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{L("Search Menu Bar…"), L("Show Items"), QString(), L("How to Arrange…"),
                          L("Menu Bar Settings…")}));
    int searches = 0;
    manager->openSearch = [&searches] { ++searches; };
    menuItem(*menu, L("Search Menu Bar…"))->trigger();
    EXPECT_EQ(searches, 1);

    manager->searchChord = [] { return std::optional<std::string>("Alt+Super+K"); };
    EXPECT_TRUE(manager->arrangementText().contains("Search Menu Bar (Alt+Super+K) finds any item"));
    manager->searchChord = [] { return std::optional<std::string>(); };
    EXPECT_TRUE(manager->arrangementText().contains("Search Menu Bar finds any item"));
    EXPECT_TRUE(manager->arrangementText().startsWith("Hold Ctrl and drag icons in the menu bar.\n\nIcons left"));
    EXPECT_TRUE(manager->arrangementText().contains("until you Alt+click the arrow"));
}

} // namespace
} // namespace quillmere
