#include "app/kit/ShelfPanel.h"
#include "app/menubar/HiddenItemsPanel.h"
#include "tests/app/menubar/ManagerFixture.h"

namespace quillmere {
namespace {

using desktop::KeyEvent;
using desktop::StatusItemEvent;
using testing::MenuBarManagerTest;
namespace modifier = desktop::modifier;

KeyEvent keyEvent(int code, std::string typed, desktop::ModifierFlags flags = 0)
{
    KeyEvent event;
    event.keyCode = code;
    event.modifiers = flags;
    event.characters = typed;
    event.charactersIgnoringModifiers = typed;
    return event;
}

TEST(HiddenItemsPanelKeys, DigitsLettersAndLayouts)
{
    struct Case {
        const char* what;
        KeyEvent event;
        std::optional<int> index;
    };
    const std::vector<Case> cases{
        {"1", keyEvent(18, "1"), 0},
        {"0", keyEvent(29, "0"), 9},
        {"keypad 5", keyEvent(87, "5"), 4},
        {"⌘1 still picks", keyEvent(18, "1", modifier::command), 0},
        {"⌥1 still picks", keyEvent(18, "¡", modifier::option), 0},
        {"a", keyEvent(0, "a"), 10},
        {"⇧A", keyEvent(0, "A", modifier::shift), 10},
        {"⌘A passes", keyEvent(0, "a", modifier::command), std::nullopt},
        {"⌃A passes", keyEvent(0, "a", modifier::control), std::nullopt},
        {"⌥A passes", keyEvent(0, "å", modifier::option), std::nullopt},
        {"French A position types q", keyEvent(0, "q"), 10 + 16},
        {"Russian A position types ф", keyEvent(0, "ф"), 10},
        {"Russian Z position", keyEvent(6, "я"), 10 + 25},
        {"a non-letter", keyEvent(27, "-"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HiddenItemsPanel::itemIndex(c.event), c.index) << c.what;
}

TEST(HiddenItemsPanelKeys, OnlyTheReleaseOfThatPress)
{
    EXPECT_TRUE(HiddenItemsPanel::isRelease(7, StatusItemEvent{StatusItemEvent::Type::leftMouseUp, 0, 7}));
    EXPECT_TRUE(HiddenItemsPanel::isRelease(7, StatusItemEvent{StatusItemEvent::Type::rightMouseUp, 0, 7}));
    EXPECT_FALSE(HiddenItemsPanel::isRelease(7, StatusItemEvent{StatusItemEvent::Type::leftMouseUp, 0, 8}));
    EXPECT_FALSE(HiddenItemsPanel::isRelease(7, std::nullopt));
}

// The panel over a manager whose section holds some hidden items.
class HiddenItemsPanelTest : public MenuBarManagerTest {
protected:
    void SetUp() override
    {
        MenuBarManagerTest::SetUp();
        prefs.setMenuBarHiddenPanel(true);
        settle();
        start();
        tool = sim().addApplication("Tool", "com.example.tool", desktop::ActivationPolicy::accessory);
        panel = std::make_unique<HiddenItemsPanel>(*manager);
    }
    void TearDown() override
    {
        panel.reset();
        MenuBarManagerTest::TearDown();
    }
    void addHidden(int count)
    {
        for (int i = 0; i < count; ++i)
            extras.push_back(sim().statusBar().addExtra(
                {.pid = tool, .description = "Tool " + std::to_string(i), .width = 20, .position = 10.0 + count - i}));
    }
    void openPanel()
    {
        panel->show(false);
        clock.advance(60);
        settle();
    }
    bool press(int code, std::string typed, desktop::ModifierFlags flags = 0)
    {
        return panel->handle(keyEvent(code, std::move(typed), flags));
    }

    std::int64_t tool = 0;
    std::vector<std::uint32_t> extras;
    std::unique_ptr<HiddenItemsPanel> panel;
};

TEST_F(HiddenItemsPanelTest, OpensWithTheRightmostSelectedAndKeysMove)
{
    addHidden(8);
    openPanel();
    auto& model = panel->model();
    ASSERT_EQ(model.tiles().size(), 8u);
    EXPECT_TRUE(model.expanded());
    EXPECT_TRUE(model.contentVisible());
    EXPECT_TRUE(manager->panelOpen());
    EXPECT_EQ(model.selected(), 7);
    EXPECT_EQ(model.tiles()[7].item.title, "Tool 7") << "left to right, the right-most next to the divider";

    model.setSelected(0);
    EXPECT_TRUE(press(125, ""));
    EXPECT_EQ(model.selected(), 7) << "Down moves one row of seven";
    EXPECT_TRUE(press(125, ""));
    EXPECT_EQ(model.selected(), 7);
    EXPECT_TRUE(press(126, ""));
    EXPECT_EQ(model.selected(), 0);
    EXPECT_TRUE(press(48, "\t"));
    EXPECT_EQ(model.selected(), 1);
    EXPECT_TRUE(press(48, "\t", modifier::shift));
    EXPECT_EQ(model.selected(), 0);
    EXPECT_FALSE(press(0, "a", modifier::command)) << "passes on";
    EXPECT_TRUE(press(0, "a")) << "a card number beyond the tiles is consumed";
    EXPECT_FALSE(model.launching());
}

TEST_F(HiddenItemsPanelTest, AKeyOpensTheItemAndTheRibbonDissolves)
{
    addHidden(3);
    openPanel();
    EXPECT_TRUE(press(19, "2"));
    auto& model = panel->model();
    EXPECT_EQ(model.launching(), model.tiles()[1].item.windowID);
    EXPECT_TRUE(model.dissolving());
    EXPECT_TRUE(manager->expanded()) << "the manager opens the section to click the item";
    clock.advance(40);
    EXPECT_EQ(sim().statusBar().extra(extras[1])->presses, 1);
    clock.advance(160 + 80 + 450);
    EXPECT_FALSE(panel->panel().isVisible());
    EXPECT_FALSE(model.launching());
    EXPECT_FALSE(model.dissolving());
    EXPECT_FALSE(manager->panelOpen());
}

TEST_F(HiddenItemsPanelTest, EscapeClosesAndAClickOnTheArrowIsNotUndoneByItsRelease)
{
    openPanel();
    EXPECT_TRUE(panel->model().tiles().empty());
    EXPECT_TRUE(press(36, "\r")) << "Return with no items is consumed";
    EXPECT_TRUE(press(53, "\x1b"));
    EXPECT_TRUE(panel->isClosing());
    clock.advance(80 + 300);
    EXPECT_FALSE(panel->panel().isVisible());

    // The arrow toggles the panel in panel mode; a press on it while open closes it.
    manager->showHiddenPanel = [this](bool always) { panel->toggle(always); };
    const auto frame = *manager->toggleFrame();
    const desktop::Point centre{frame.midX(), frame.midY()};
    desktop::events::postMouse({desktop::events::MouseEvent::Type::leftDown, centre});
    desktop::events::postMouse({desktop::events::MouseEvent::Type::leftUp, centre});
    clock.advance(60);
    EXPECT_TRUE(panel->panel().isVisible());
    EXPECT_TRUE(panel->model().expanded());
    desktop::events::postMouse({desktop::events::MouseEvent::Type::leftDown, centre});
    EXPECT_TRUE(panel->isClosing());
    desktop::events::postMouse({desktop::events::MouseEvent::Type::leftUp, centre});
    clock.advance(400);
    EXPECT_FALSE(panel->panel().isVisible()) << "the release of the closing click does not reopen";
    desktop::events::postMouse({desktop::events::MouseEvent::Type::leftDown, centre});
    desktop::events::postMouse({desktop::events::MouseEvent::Type::leftUp, centre});
    EXPECT_FALSE(panel->panel().isVisible()) << "not within 0.4 s of the closing click";
    clock.advance(100);
    desktop::events::postMouse({desktop::events::MouseEvent::Type::leftDown, centre});
    desktop::events::postMouse({desktop::events::MouseEvent::Type::leftUp, centre});
    clock.advance(60);
    EXPECT_TRUE(panel->panel().isVisible()) << "a later click opens it again";
}

TEST_F(HiddenItemsPanelTest, PlacementUnderTheArrow)
{
    addHidden(3);
    openPanel();
    const auto& geometry = panel->model().geometry;
    const auto arrow = *manager->toggleFrame();
    EXPECT_EQ(geometry.full, QSizeF(470, 248));
    EXPECT_EQ(geometry.menuBar, 24);
    const double right = std::min(1440.0 - 10, arrow.midX() + 48);
    EXPECT_DOUBLE_EQ(geometry.anchorOffset, arrow.midX() - (right - 235));
    const auto frame = panel->panel().frame();
    EXPECT_DOUBLE_EQ(frame.size.height, 248 + 24 + 90);
    EXPECT_DOUBLE_EQ(frame.maxY(), 900);
}

} // namespace
} // namespace quillmere
