#include "core/menubar/MenuBarLayout.h"

#include <gtest/gtest.h>

namespace quillmere::MenuBarLayout {
namespace {

Item item(std::string owner, std::optional<std::string> title, std::uint32_t id = 1)
{
    return Item{id, std::move(owner), std::nullopt, std::move(title), Rect{0, 0, 20, 24}};
}

TEST(MenuBarItem, NamesTitlesAndSubtitles)
{
    struct Case {
        std::string owner;
        std::optional<std::string> title;
        std::string name;
        std::string panelTitle;
        std::optional<std::string> subtitle;
    };
    const Case cases[] = {
        {"Sync Helper Menu", std::nullopt, "Sync Helper Menu", "Sync", std::nullopt},
        {"Sync Menu Helper", std::nullopt, "Sync Menu Helper", "Sync Menu", std::nullopt},
        {" Menu", std::nullopt, " Menu", " Menu", std::nullopt},
        {"MenuBarExtra", std::nullopt, "MenuBarExtra", "MenuBarExtra", std::nullopt},
        {"Clock MenuBarExtra", std::nullopt, "Clock MenuBarExtra", "Clock ", std::nullopt},
        {"Tray", "Item-3", "Tray", "Tray", std::nullopt},
        {"Control Center", "Wi-Fi, Connected", "Wi-Fi, Connected", "Wi-Fi", "Connected"},
        {"Control Center", "Focus", "Focus", "Focus", std::nullopt},
        {"Control Center", "Sound,", "Sound,", "Sound", std::nullopt},
        {"Control Center", "Sound, , Muted", "Sound, , Muted", "Sound", ", Muted"},
        {"Control Center", "Control Center", "Control Center", "Control Center", std::nullopt},
        {"Weather", "weather", "Weather", "Weather", std::nullopt},
        {"Backup Agent", "Backup Agent: idle", "Backup Agent \u2014 Backup Agent: idle", "Backup Agent",
            "Backup Agent: idle"},
        {"Backup Agent", "Idle", "Backup Agent \u2014 Idle", "Idle", std::nullopt},
        {"Tray", "com.vendor.tray", "Tray \u2014 com.vendor.tray", "Tray", std::nullopt},
        // Labels spelled with a combining accent where the owner has the composed letter.
        {"Caf\u00e9 Menu", "Cafe\u0301", "Caf\u00e9 Menu \u2014 Cafe\u0301", "Caf\u00e9", std::nullopt},
        {"Caf\u00e9 Helper", "Cafe\u0301 Helper: idle", "Caf\u00e9 Helper \u2014 Cafe\u0301 Helper: idle", "Caf\u00e9",
            "Cafe\u0301 Helper: idle"},
    };
    for (const auto& c : cases) {
        const auto it = item(c.owner, c.title);
        EXPECT_EQ(it.name(), c.name) << c.owner << " / " << c.title.value_or("<none>");
        EXPECT_EQ(it.panelTitle(), c.panelTitle) << c.owner << " / " << c.title.value_or("<none>");
        EXPECT_EQ(it.panelSubtitle(), c.subtitle) << c.owner << " / " << c.title.value_or("<none>");
    }
}

TEST(MenuBarItem, CleansLabels)
{
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {std::nullopt, std::nullopt},
        {"Item-3", std::nullopt},
        {"Status-12", std::nullopt},
        {"  item-0  ", std::nullopt},
        {"a-b-3", "a-b-3"},
        {"-3", "-3"},
        {"Item-", "Item-"},
        {"Item-3a", "Item-3a"},
        {"Item-\u2167", std::nullopt}, // Roman numeral: a letter that is also a number
        {"Item-\u4e09", std::nullopt},
        {"\u2167-3", std::nullopt},
        {"Item-\u00bd", std::nullopt},
        {" \nBattery", std::nullopt},
        {"\nBattery", "Battery"},
        {"Battery\n72%", "Battery"},
        {"\r\n\tBattery \u3000", "Battery"},
    };
    for (const auto& [label, expected] : cases)
        EXPECT_EQ(Item::cleanLabel(label), expected) << label.value_or("<none>");
}

TEST(MenuBarItem, RecognisesIdentifierLikeLabels)
{
    const std::pair<const char*, bool> cases[] = {
        {"com.vendor.tray", true}, {"Build 1.2", false}, {"1.2", false}, {"", false},
        {"tray_app.plist", true}, {"no-dot", false}, {"a.b!", false},
    };
    for (const auto& [label, expected] : cases)
        EXPECT_EQ(Item::looksLikeIdentifier(label), expected) << label;
}

TEST(MenuBarItem, EqualityComparesEveryFieldByCanonicalEquivalence)
{
    const auto a = item("Caf\u00e9", "x");
    auto decomposed = item("Cafe\u0301", "x");
    EXPECT_EQ(a, decomposed);
    decomposed.frame.x = 1;
    EXPECT_NE(a, decomposed);
    EXPECT_NE(item("Tray", std::nullopt), item("Tray", ""));
    EXPECT_TRUE(item("Control Center", std::nullopt).isSystem());
    EXPECT_FALSE(item("control center", std::nullopt).isSystem());
}

} // namespace
} // namespace quillmere::MenuBarLayout
