#include "app/menubar/MenuBarItems.h"

#include "app/base/MenuBarClock.h"
#include "platform/desktop/DesktopTexts.h"
#include "platform/desktop/StatusBar.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimStatusBar.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillmere {
namespace {

std::vector<std::optional<std::string>> titles()
{
    std::vector<std::optional<std::string>> found;
    for (const auto& record : MenuBarItems::own())
        found.push_back(record.title());
    return found;
}

TEST(MenuBarItems, RegisteringKeepsOneRecordPerLiveItemInOrder)
{
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    std::string secondTitle = "monitor";
    MenuBarItems::registerItem(first.get(), [] { return std::optional<std::string>("Quillmere"); });
    MenuBarItems::registerItem(second.get(), [&secondTitle] { return std::optional(secondTitle); });
    EXPECT_EQ(titles(), (std::vector<std::optional<std::string>>{"Quillmere", "monitor"}));

    secondTitle = "CPU 12%";
    EXPECT_EQ(titles().back(), "CPU 12%") << "asked at the time of listing";

    // Registering again replaces the record and moves it to the end.
    MenuBarItems::registerItem(first.get(), [] { return std::optional<std::string>(); });
    EXPECT_EQ(titles(), (std::vector<std::optional<std::string>>{"CPU 12%", std::nullopt}));

    // An item that is gone lists nothing and is dropped at the next registration.
    second.reset();
    EXPECT_EQ(MenuBarItems::own().size(), 1u);
    auto third = std::make_unique<QObject>();
    MenuBarItems::registerItem(third.get(), [] { return std::optional<std::string>("third"); });
    ASSERT_EQ(MenuBarItems::own().size(), 2u);
    EXPECT_EQ(MenuBarItems::own()[0].item, first.get());
    EXPECT_EQ(MenuBarItems::own()[1].item, third.get());
}

using desktop::SimBarExtra;
using desktop::SimDesktop;
using Type = desktop::events::MouseEvent::Type;

// The simulated bar of the 1440 × 900 primary screen with two other
// applications' items and one of this app's, time driven by hand.
class MenuBarItemsSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim().reset();
        desktop::appDefaults().remove("NSStatusItem Preferred Position Probe");
        MenuBarClock::install(&clock);
        weather = sim().addApplication("Weather", "com.example.weather");
        notes = sim().addApplication("Notes", "com.example.notes");
        sunny = bar().addExtra({.pid = weather, .description = "Sunny", .windowName = "Sunny", .width = 30, .position = 0});
        sync = bar().addExtra({.pid = notes, .title = "Sync", .width = 20, .position = 30});
        mine = bar().statusItem(desktop::statusItemLength::square);
        mine->setAutosaveName("Probe");
        MenuBarItems::registerItem(mine, [] { return std::optional<std::string>("Probe"); });
    }
    void TearDown() override
    {
        MenuBarClock::install(nullptr);
        sim().reset();
    }
    static SimDesktop& sim() { return SimDesktop::shared(); }
    static desktop::SimStatusBar& bar() { return sim().statusBar(); }
    static const MenuBarLayout::Item* find(const std::vector<MenuBarLayout::Item>& items, std::string_view owner)
    {
        for (const auto& item : items)
            if (item.owner == owner)
                return &item;
        return nullptr;
    }

    ManualMenuBarClock clock;
    std::int64_t weather = 0, notes = 0;
    std::uint32_t sunny = 0, sync = 0;
    desktop::StatusItem* mine = nullptr;
};

TEST_F(MenuBarItemsSim, ListsOthersThroughAccessibilityThenTheOwnItemsYDown)
{
    const auto items = MenuBarItems::all();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].owner, "Weather");
    EXPECT_EQ(items[0].title, "Sunny");
    EXPECT_EQ(MenuBarItems::processOf(items[0].windowID), weather);
    EXPECT_EQ(items[0].frame, (MenuBarLayout::Rect{1410, 0, 30, 24}));
    EXPECT_EQ(items[1].owner, "Notes");
    EXPECT_EQ(items[1].frame, (MenuBarLayout::Rect{1390, 0, 20, 24}));
    EXPECT_EQ(items[2].windowID, MenuBarItems::ownNumber(MenuBarItems::own().size() - 1));
    EXPECT_EQ(items[2].title, "Probe");
    EXPECT_EQ(items[2].frame, (MenuBarLayout::Rect{1366, 0, 24, 24})) << "the newest item sits at the left end";
    EXPECT_TRUE(MenuBarItems::isOwn(items[2]));
    EXPECT_FALSE(MenuBarItems::isOwn(items[0]));

    const auto ofWeather = MenuBarItems::itemsOf(items[0]);
    ASSERT_TRUE(ofWeather);
    ASSERT_EQ(ofWeather->size(), 1u);
    EXPECT_EQ(ofWeather->front().title, "Sunny");
    EXPECT_FALSE(MenuBarItems::itemsOf(items[2])) << "own items are not read through accessibility";

    // A hidden own item is not listed until it shows again.
    mine->setVisible(false);
    EXPECT_EQ(MenuBarItems::all().size(), 2u);
}

TEST_F(MenuBarItemsSim, FallsBackToTheWindowListAndLeavesOutSilentApplications)
{
    bar().setAnswering(weather, false);
    auto items = MenuBarItems::all();
    ASSERT_EQ(items.size(), 2u) << "the application that never answers is missing from the read";
    EXPECT_EQ(items[0].owner, "Notes");

    sim().permissions.accessibility = false;
    sim().permissions.eventTap = false;
    items = MenuBarItems::all();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].windowID, sunny) << "window numbers, window names as titles";
    EXPECT_EQ(items[0].title, "Sunny");
    EXPECT_EQ(items[1].windowID, sync);
    EXPECT_EQ(items[1].title, std::nullopt);
    EXPECT_FALSE(MenuBarItems::itemsOf(MenuBarItems::Item{MenuBarItems::accessibilityNumber(weather, 0)}));
}

TEST_F(MenuBarItemsSim, PressesThroughTheElementTheButtonOrAClick)
{
    std::vector<desktop::StatusItemEvent> received;
    mine->setAction([&received](const desktop::StatusItemEvent& event) { received.push_back(event); });
    const auto items = MenuBarItems::all();
    MenuBarItems::click(*find(items, "Weather"));
    EXPECT_EQ(bar().extra(sunny)->presses, 1);
    EXPECT_TRUE(sim().postedMouseEvents.empty()) << "the element took the press";

    MenuBarItems::click(items.back());
    EXPECT_EQ(received.size(), 1u);

    // Without accessibility the press is a click at the item's centre.
    sim().permissions.accessibility = false;
    sim().permissions.eventTap = false;
    const auto listed = MenuBarItems::all();
    MenuBarItems::click(*find(listed, "Notes"));
    EXPECT_EQ(bar().extra(sync)->presses, 1);
    ASSERT_EQ(sim().postedMouseEvents.size(), 2u);
    EXPECT_EQ(sim().postedMouseEvents[0].type, Type::leftDown);
    EXPECT_EQ(sim().postedMouseEvents[0].location, (desktop::Point{1400, 888}));
}

TEST_F(MenuBarItemsSim, AnActionGetsItsMouseUpModifiersAndThePressNumber)
{
    std::vector<desktop::StatusItemEvent> received;
    mine->setAction([&received](const desktop::StatusItemEvent& event) { received.push_back(event); });
    mine->setSendsActionOn(desktop::statusItemSends::leftMouseUp | desktop::statusItemSends::rightMouseUp);
    const desktop::Point centre{1378, 888};
    desktop::events::postMouse({Type::rightDown, centre});
    desktop::events::postMouse({Type::rightUp, centre, desktop::modifier::option});
    desktop::events::postMouse({Type::leftDown, centre});
    desktop::events::postMouse({Type::leftUp, centre});
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].type, desktop::StatusItemEvent::Type::rightMouseUp);
    EXPECT_EQ(received[0].modifiers, desktop::modifier::option);
    EXPECT_EQ(received[1].type, desktop::StatusItemEvent::Type::leftMouseUp);
    EXPECT_GT(received[1].number, received[0].number);

    // A click on another application's item presses that item.
    desktop::events::postMouse({Type::leftDown, {1425, 900}});
    desktop::events::postMouse({Type::leftUp, {1425, 900}});
    EXPECT_EQ(bar().extra(sunny)->presses, 1) << "the bar's top edge counts as inside";
}

TEST_F(MenuBarItemsSim, DragMovesWithCommandHeldAndRecordsThePlaces)
{
    sim().movePointer({200, 300});
    const auto items = MenuBarItems::all();
    const MenuBarLayout::Item weatherItem = *find(items, "Weather");
    MenuBarItems::drag(weatherItem, 1370);

    int total = 0;
    for (int pause : clock.sleeps())
        total += pause;
    EXPECT_EQ(total, 930);
    const auto& posted = sim().postedMouseEvents;
    ASSERT_EQ(posted.size(), 34u);
    EXPECT_EQ(posted[0], (desktop::events::MouseEvent{Type::moved, {1425, 888}}));
    EXPECT_EQ(posted[1], (desktop::events::MouseEvent{Type::leftDown, {1425, 888}, desktop::modifier::command}));
    for (int i = 1; i <= 30; ++i) {
        EXPECT_EQ(posted[1 + i].type, Type::leftDragged);
        EXPECT_DOUBLE_EQ(posted[1 + i].location.x, 1425 + i / 30.0 * (1370 - 1425));
        EXPECT_EQ(posted[1 + i].location.y, 888);
    }
    EXPECT_EQ(posted[32], (desktop::events::MouseEvent{Type::leftUp, {1370, 888}, desktop::modifier::command}));
    EXPECT_EQ(sim().pointerLocation(), (desktop::Point{200, 300})) << "the pointer goes back";

    // The bar moved the item left of this app's and recorded every place.
    const auto after = MenuBarItems::all();
    EXPECT_EQ(find(after, "Weather")->frame.x, 1366);
    EXPECT_EQ(find(after, "Notes")->frame.x, 1420);
    EXPECT_EQ(desktop::appDefaults().doubleForKey("NSStatusItem Preferred Position Probe"), 20);
    EXPECT_EQ(bar().extra(sunny)->position, 44);
    EXPECT_EQ(bar().extra(sunny)->presses, 0) << "a ⌘-drag presses nothing";
}

TEST_F(MenuBarItemsSim, BarScreenNotchAndLongItems)
{
    EXPECT_EQ(MenuBarItems::barScreen(), (MenuBarLayout::Rect{0, 0, 1440, 900}));
    const auto screen = *desktop::screens::main();
    EXPECT_EQ(MenuBarItems::notch(screen), std::nullopt);
    bar().setNotchWidth(200);
    EXPECT_EQ(MenuBarItems::notch(screen), (MenuBarLayout::Rect{620, 0, 200, 24}));

    // A length of 10000 pushes the item and all left of it off the screen.
    bar().extra(sync)->width = 10000;
    const auto items = MenuBarItems::all();
    EXPECT_LT(find(items, "Notes")->frame.maxX(), 1440 - 30 + 1);
    EXPECT_LT(find(items, "Notes")->frame.minX(), 0);
    EXPECT_LT(items.back().frame.maxX(), 0);
}

} // namespace
} // namespace quillmere
