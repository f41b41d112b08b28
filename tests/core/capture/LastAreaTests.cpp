#include "core/capture/LastArea.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Screens = std::vector<LastArea::Screen>;

TEST(LastArea, ResolvesOntoAttachedScreens)
{
    const Screens two = {{1, {1440, 900}}, {2, {2560, 1440}}};
    struct Case {
        std::uint32_t display;
        Rect rect;
        Screens screens;
        int fallback;
        std::optional<LastArea::Resolved> expected;
    };
    const Case cases[] = {
        {2, {{10, 10, }, {300, 200}}, two, 0, LastArea::Resolved{1, {{10, 10}, {300, 200}}}},
        {9, {{10, 10}, {300, 200}}, two, 5, LastArea::Resolved{1, {{10, 10}, {300, 200}}}},
        {9, {{10, 10}, {300, 200}}, two, -1, LastArea::Resolved{0, {{10, 10}, {300, 200}}}},
        {1, {{0, 0}, {3000, 2000}}, two, 0, LastArea::Resolved{0, {{0, 0}, {1440, 900}}}},
        {1, {{1400, 850}, {200, 100}}, two, 0, LastArea::Resolved{0, {{1240, 800}, {200, 100}}}},
        {1, {{-50, -20}, {300, 200}}, two, 0, LastArea::Resolved{0, {{0, 0}, {300, 200}}}},
        {1, {{300, 300}, {-100, -50}}, two, 0, LastArea::Resolved{0, {{200, 250}, {100, 50}}}},
        {1, {{0, 0}, {3, 100}}, two, 0, std::nullopt},
        {1, {{0, 0}, {4, 4}}, two, 0, LastArea::Resolved{0, {{0, 0}, {4, 4}}}},
        {1, {{0, 0}, {100, 100}}, {}, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const LastArea area{c.display, c.rect};
        EXPECT_EQ(area.resolve(c.screens, c.fallback), c.expected) << c.rect.origin.x << "," << c.rect.size.width;
    }
}

TEST(LastArea, StoredForm)
{
    const LastArea area{69733378, {{12.5, 40}, {640, 480}}};
    EXPECT_EQ(area.encoded(), R"({"displayID":69733378,"rect":[[12.5,40],[640,480]]})");
    EXPECT_EQ(LastArea::decoded(area.encoded()), area);
    EXPECT_EQ(LastArea::decoded(R"({"rect":[[1,2],[3,4]],"displayID":7,"extra":true})"), (LastArea{7, {{1, 2}, {3, 4}}}));
    for (const char* bad : {R"({"displayID":7})", R"({"displayID":"7","rect":[[1,2],[3,4]]})",
                            R"({"displayID":-1,"rect":[[1,2],[3,4]]})", R"({"displayID":4294967296,"rect":[[1,2],[3,4]]})",
                            R"({"displayID":7,"rect":[[1,2]]})", R"({"displayID":7,"rect":[[1,"2"],[3,4]]})", "[]", ""}) {
        EXPECT_FALSE(LastArea::decoded(bad)) << bad;
    }
}

} // namespace
} // namespace quillmere
