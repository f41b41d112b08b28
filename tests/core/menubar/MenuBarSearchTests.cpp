#include "core/menubar/MenuBarLayout.h"

#include <gtest/gtest.h>

namespace quillmere::MenuBarLayout {
namespace {

Item named(std::string owner, double left, std::optional<std::string> bundle = std::nullopt)
{
    return Item{1, std::move(owner), std::move(bundle), std::nullopt, Rect{left, 0, 20, 24}};
}

std::vector<std::string> names(const std::vector<Item>& items)
{
    std::vector<std::string> out;
    for (const auto& it : items)
        out.push_back(it.owner);
    return out;
}

TEST(MenuBarSearch, ScoresByTheFirstMatchingTest)
{
    const struct {
        Item item;
        const char* query;
        std::optional<int> score;
    } cases[] = {
        {named("Battery", 0), "battery", 100},
        {named("Battery", 0), "b", 90},
        {named("Backup Agent", 0), "agent", 80},
        {named("Backup Agent", 0), "kup", 60},
        {named("Clock", 0, "com.example.timer"), "timer", 40},
        {named("Clock", 0), "timer", std::nullopt},
        {named("Bluetooth", 0), "bth", 20},
        {named("Bluetooth", 0), "ba", std::nullopt},
        {named("Wi-Fi", 0), "wifi", 20},
        {named("Wi-Fi", 0), "fi", 80},
        {named("Battery", 0), ".", 20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(score(c.item, c.query), c.score) << c.item.owner << " / " << c.query;
}

TEST(MenuBarSearch, RanksFoldsAndDropsWeakMatches)
{
    const std::vector<Item> items = {named("Bluetooth", 100), named("Battery", 300), named("Backup Agent", 200)};
    EXPECT_EQ(names(search(items, "b")), (std::vector<std::string>{"Battery", "Backup Agent", "Bluetooth"}));
    for (const char* query : {"ba", "  Ba ", "BA", "b\u00e1", "\uff42\uff41"})
        EXPECT_EQ(names(search(items, query)), (std::vector<std::string>{"Battery", "Backup Agent"})) << query;
    EXPECT_EQ(names(search(items, "   ")), (std::vector<std::string>{"Battery", "Backup Agent", "Bluetooth"}));
    EXPECT_EQ(names(search(items, "bth")), (std::vector<std::string>{"Bluetooth"}));
    // "bth" also scores 20 on nothing else; a stronger match pushes the in-order ones out.
    EXPECT_EQ(names(search({named("Bluetooth", 0), named("Bath", 10)}, "bth")),
        (std::vector<std::string>{"Bath", "Bluetooth"}));
    EXPECT_EQ(names(search({named("Bluetooth", 0), named("bth", 10)}, "bth")), (std::vector<std::string>{"bth"}));
}

TEST(MenuBarSearch, PunctuationQueriesAndTies)
{
    const std::vector<Item> items = {named("Battery", 100), named("Clock", 300), named("Tray", 200, "com.tray")};
    EXPECT_EQ(names(search(items, ".")), (std::vector<std::string>{"Tray"}));
    const std::vector<Item> tied = {named("Alpha", 50), named("Beta", 50), named("Gamma", 50)};
    EXPECT_EQ(names(search(tied, "a")), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(names(search(tied, "")), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
}

} // namespace
} // namespace quillmere::MenuBarLayout
