#include "app/menubar/MenuBarItems.h"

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

} // namespace
} // namespace quillmere
