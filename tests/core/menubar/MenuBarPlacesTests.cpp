#include "core/menubar/MenuBarLayout.h"

#include <gtest/gtest.h>

namespace quillmere::MenuBarLayout {
namespace {

Item at(double left, double right, std::optional<std::string> title = "Label", std::uint32_t id = 0, double y = 0)
{
    static std::uint32_t next = 100;
    return Item{id ? id : next++, "Owner", std::nullopt, std::move(title), Rect{left, y, right - left, 24}};
}

const Rect kScreen{0, 0, 1440, 900};

Place placeOf(const Item& it, std::optional<double> divider, std::optional<double> always,
    std::optional<Rect> notch = std::nullopt)
{
    return classify({it}, divider, always, kScreen, notch).front().second;
}

TEST(MenuBarPlaces, ClassifiesByFirstMatchingRule)
{
    const Rect notch{620, 0, 200, 32};
    struct Case {
        Item item;
        std::optional<double> divider, always;
        std::optional<Rect> notch;
        Place place;
    };
    const Case cases[] = {
        {at(480, 501), 500, std::nullopt, std::nullopt, Place::hidden},
        {at(480, 501.5), 500, std::nullopt, std::nullopt, Place::shown},
        {at(280, 300.5), 500, 300, std::nullopt, Place::alwaysHidden},
        {at(430, 450), 500, 300, std::nullopt, Place::hidden},
        {at(480, 490), std::nullopt, std::nullopt, std::nullopt, Place::shown},
        {at(-30, 0), 500, std::nullopt, std::nullopt, Place::offScreen},
        {at(1440, 1470), 500, std::nullopt, std::nullopt, Place::offScreen},
        {at(-10, 20), 500, std::nullopt, std::nullopt, Place::hidden},
        {at(600, 650), 700, std::nullopt, notch, Place::behindNotch},
        {at(560, 640), 700, std::nullopt, notch, Place::hidden},
        {at(600, 650, "Label", 0, 32 + 60), 700, std::nullopt, notch, Place::hidden},
        {at(600, 650), 700, 700, notch, Place::behindNotch},
        {at(-30, 0), 500, 300, notch, Place::offScreen},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeOf(c.item, c.divider, c.always, c.notch), c.place) << c.item.frame.x << "…" << c.item.frame.maxX();
    EXPECT_TRUE(classify({}, 500, std::nullopt, kScreen, std::nullopt).empty());
}

std::vector<double> lefts(const std::vector<PlacedItem>& placed)
{
    std::vector<double> out;
    for (const auto& p : placed)
        out.push_back(p.first.frame.x);
    return out;
}

TEST(MenuBarPlaces, ListsHiddenItemsLeftToRight)
{
    const auto always = at(280, 300.5);
    const auto hidden = at(430, 450);
    const auto shown = at(600, 620);
    EXPECT_TRUE(hiddenItems({always, hidden}, std::nullopt, std::nullopt, true).empty());

    const auto without = hiddenItems({hidden, always, shown}, 500, 300, false);
    ASSERT_EQ(without.size(), 1u);
    EXPECT_EQ(without[0].second, Place::hidden);

    const auto with = hiddenItems({hidden, always, shown}, 500, 300, true);
    EXPECT_EQ(lefts(with), (std::vector<double>{280, 430}));
    EXPECT_EQ(with[0].second, Place::alwaysHidden);
    EXPECT_EQ(with[1].second, Place::hidden);
}

TEST(MenuBarPlaces, DropsUnlabelledItemsCoveredByAnother)
{
    const auto listed = [](std::vector<Item> items) { return lefts(hiddenItems(items, 500, std::nullopt, false)); };
    EXPECT_TRUE(listed({at(100, 120, std::nullopt), at(105, 125, std::nullopt)}).empty());
    EXPECT_EQ(listed({at(100, 120), at(105, 125, std::nullopt)}), (std::vector<double>{100}));
    EXPECT_EQ(listed({at(100, 120, std::nullopt), at(111, 131, std::nullopt)}), (std::vector<double>{100, 111}));
    EXPECT_EQ(listed({at(100, 120, std::nullopt, 7), at(105, 125, std::nullopt, 7)}), (std::vector<double>{100, 105}));
}

TEST(MenuBarPlaces, PanelKeysAndSummary)
{
    EXPECT_EQ(panelKeys().size(), 36u);
    EXPECT_EQ(panelKey(9), "0");
    EXPECT_EQ(panelKey(10), "A");
    EXPECT_EQ(panelKey(36), std::nullopt);
    EXPECT_EQ(panelKey(-1), std::nullopt);
    EXPECT_EQ(panelIndex("z"), 35);
    EXPECT_EQ(panelIndex("a"), 10);
    EXPECT_EQ(panelIndex(""), std::nullopt);
    EXPECT_EQ(panelIndex("AB"), std::nullopt);

    const std::pair<int, const char*> summaries[] = {
        {-3, "1"}, {0, "1"}, {1, "1"}, {2, "1\u20132"}, {8, "1\u20138"}, {9, "1\u20139"}, {10, "1\u20139, 0"},
        {11, "1\u20139, 0, A"}, {12, "1\u20139, 0, A\u2013B"}, {36, "1\u20139, 0, A\u2013Z"}, {50, "1\u20139, 0, A\u2013Z"},
    };
    for (const auto& [count, text] : summaries)
        EXPECT_EQ(panelKeysSummary(count), text) << count;
}

TEST(MenuBarPlaces, ExpansionChangesAndOrder)
{
    EXPECT_FALSE(shouldExpand(false, true, false, std::string("com.other"), {"com.reveal"}));
    EXPECT_TRUE(shouldExpand(false, true, true, std::nullopt, {}));
    EXPECT_TRUE(shouldExpand(false, false, false, std::string("com.reveal"), {"com.reveal"}));
    EXPECT_TRUE(shouldExpand(true, false, false, std::nullopt, {}));

    EXPECT_TRUE(changed({{"k1", "Wi-Fi"}}, {{"k1", "Wi-Fi"}, {"k2", "VPN"}}).empty());
    EXPECT_EQ(changed({{"k1", "Wi-Fi"}}, {{"k1", "Wi-Fi: off"}}), (std::set<std::string>{"k1"}));

    EXPECT_FALSE(orderIsValid(900, 900, std::nullopt));
    EXPECT_FALSE(orderIsValid(900, 880, 880));
    EXPECT_TRUE(orderIsValid(900, 880, 860));
    EXPECT_TRUE(orderIsValid(900, 880, std::nullopt));
}

} // namespace
} // namespace quillmere::MenuBarLayout
