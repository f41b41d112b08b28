#include "app/menubar/MenuBarItems.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using desktop::ExtraElement;
using desktop::Rect;
using desktop::RunningApplication;
using desktop::WindowDescription;

TEST(MenuBarNumbers, CarryTheirSourceAndProcess)
{
    const std::uint32_t number = MenuBarItems::accessibilityNumber(612, 3);
    EXPECT_EQ(number, 0x80026403u);
    EXPECT_LT(static_cast<std::int32_t>(number), 0);
    EXPECT_EQ(MenuBarItems::processOf(number), 612);
    // Only the low byte of an index is kept: the 257th child repeats the first's number.
    EXPECT_EQ(MenuBarItems::accessibilityNumber(612, 256), MenuBarItems::accessibilityNumber(612, 0));
    EXPECT_EQ(MenuBarItems::ownNumber(2), 0x7FFFFF02u);
    EXPECT_EQ(MenuBarItems::processOf(MenuBarItems::ownNumber(2)), std::nullopt);
    EXPECT_EQ(MenuBarItems::processOf(4711), std::nullopt);
}

WindowDescription statusWindow(std::uint32_t number, std::int64_t pid, std::string owner, double width, double height,
    std::optional<std::string> name = std::nullopt)
{
    return {number, desktop::MenuBarExtras::statusWindowLayer, pid, std::move(owner), std::move(name),
        Rect{{100, 0}, {width, height}}};
}

TEST(MenuBarWindowList, KeepsOtherProcessesStatusWindowsOnce)
{
    const std::vector<RunningApplication> apps{{.pid = 7, .name = "Weather", .bundleIdentifier = "com.example.weather"}};
    struct Case {
        const char* what;
        WindowDescription window;
        bool kept;
    };
    const std::vector<Case> cases{
        {"height 40", statusWindow(1, 8, "Tool", 20, 40), true},
        {"height 40.5", statusWindow(2, 8, "Tool", 20, 40.5), false},
        {"height 0", statusWindow(3, 8, "Tool", 20, 0), false},
        {"width 0", statusWindow(4, 8, "Tool", 0, 22), false},
        {"own process", statusWindow(5, 1, "Quillmere", 20, 22), false},
        {"Dock", statusWindow(6, 9, "Dock", 20, 22), false},
        {"Window Server", statusWindow(7, 9, "Window Server", 20, 22), false},
        {"own window name", statusWindow(8, 9, "Tool", 20, 22, "Quillmere Divider"), false},
        {"ordinary window layer", {9, 0, 8, "Tool", std::nullopt, Rect{{0, 0}, {20, 22}}}, false},
        {"no owner", {10, desktop::MenuBarExtras::statusWindowLayer, std::nullopt, "Tool", std::nullopt, Rect{{0, 0}, {20, 22}}}, false},
        {"no bounds", {11, desktop::MenuBarExtras::statusWindowLayer, 8, "Tool", std::nullopt, std::nullopt}, false},
    };
    for (const Case& c : cases) {
        const auto items = MenuBarItems::fromWindowList({c.window}, 1, apps);
        EXPECT_EQ(items.size(), c.kept ? 1u : 0u) << c.what;
    }

    auto twice = statusWindow(20, 7, "weatherd", 30, 22, "Sunny");
    const auto items = MenuBarItems::fromWindowList({twice, twice, statusWindow(21, 8, "", 20, 22)}, 1, apps);
    ASSERT_EQ(items.size(), 2u) << "the same window number is listed once";
    EXPECT_EQ(items[0].windowID, 20u);
    EXPECT_EQ(items[0].owner, "Weather") << "the running application's name wins";
    EXPECT_EQ(items[0].bundleID, "com.example.weather");
    EXPECT_EQ(items[0].title, "Sunny");
    EXPECT_EQ(items[0].frame, (MenuBarLayout::Rect{100, 0, 30, 22}));
    EXPECT_EQ(items[1].owner, "") << "the entry's owner name without an application";
    EXPECT_EQ(items[1].bundleID, std::nullopt);
}

TEST(MenuBarWindowList, AWindowsOwnIdentifierStandsInForAnApplicationTheWorkspaceDoesNotList)
{
    // A program that shows only a tray icon has no window the workspace lists.
    const std::vector<RunningApplication> apps{{.pid = 7, .name = "Weather", .bundleIdentifier = "com.example.weather"}};
    auto docked = statusWindow(30, 9, "Tray Probe", 22, 22, "probe");
    docked.ownerIdentifier = "org.example.TrayProbe";
    auto listed = statusWindow(31, 7, "weatherd", 22, 22);
    listed.ownerIdentifier = "weatherd";
    const auto items = MenuBarItems::fromWindowList({docked, listed}, 1, apps);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].owner, "Tray Probe");
    EXPECT_EQ(items[0].bundleID, "org.example.TrayProbe");
    EXPECT_EQ(items[1].owner, "Weather");
    EXPECT_EQ(items[1].bundleID, "com.example.weather") << "the running application's identifier wins";
}

ExtraElement element(std::optional<std::string> description, std::optional<std::string> title,
    std::optional<std::string> help, double top, double width = 20)
{
    return {std::move(description), std::move(title), std::move(help), Rect{{500, top}, {width, 22}}, "h"};
}

TEST(MenuBarAccessibilityRead, LabelsFramesAndTheUnlabelledDepthRule)
{
    const std::vector<RunningApplication> apps{{.pid = 1, .name = "Quillmere"}, {.pid = 612, .name = ""},
        {.pid = 700, .name = "Notes", .bundleIdentifier = "com.example.notes"}};
    std::map<std::int64_t, std::vector<ExtraElement>> extras;
    extras[1] = {element("Mine", {}, {}, 0)};
    extras[612] = {
        element({}, {}, {}, 40),
        element({}, {}, {}, 41),
        element({}, {}, {}, 41, 0),
        element({}, {}, {}, 900 - 41 + 41),
        element("Wi-Fi", "ignored", {}, 300),
        element(" ", "", "  Battery is charging \nsecond line", 0),
        {"No frame", {}, {}, std::nullopt, "h"},
    };
    extras[700] = {element({}, "Sync", {}, 0)};

    const auto read = MenuBarItems::readExtras(apps, 1, extras);
    std::vector<std::pair<std::uint32_t, std::optional<std::string>>> got;
    for (const auto& item : read.items)
        got.emplace_back(item.windowID, item.title);
    const std::vector<std::pair<std::uint32_t, std::optional<std::string>>> expected{
        {MenuBarItems::accessibilityNumber(612, 0), std::nullopt},
        {MenuBarItems::accessibilityNumber(612, 4), "Wi-Fi"},
        {MenuBarItems::accessibilityNumber(612, 5), "Battery is charging"},
        {MenuBarItems::accessibilityNumber(700, 0), "Sync"},
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(read.items[0].owner, "?");
    EXPECT_EQ(read.items[3].owner, "Notes");
    EXPECT_EQ(read.items[3].bundleID, "com.example.notes");
    EXPECT_EQ(read.items[1].frame, (MenuBarLayout::Rect{500, 300, 20, 22}));
    EXPECT_EQ(read.elements.size(), 4u);
    EXPECT_EQ(read.elements.at(MenuBarItems::accessibilityNumber(700, 0)).first, 700);
}

} // namespace
} // namespace quillmere
