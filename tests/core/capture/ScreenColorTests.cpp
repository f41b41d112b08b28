#include "core/capture/ScreenColor.h"

#include <gtest/gtest.h>

#include <clocale>

namespace quillmere {
namespace {

TEST(ScreenColor, NotationsOfOpaqueRedAndWhite)
{
    const ScreenColor red{1, 0, 0};
    EXPECT_EQ(red.formats(), (std::vector<std::string>{
                                 "#FF0000",
                                 "rgb(255 0 0)",
                                 "hsl(0.0 100.0% 50.0%)",
                                 "color(display-p3 0.91749 0.20029 0.13856)",
                                 "oklch(62.796% 0.25768 29.23)",
                             }));

    const ScreenColor white{1, 1, 1};
    const auto texts = white.formats();
    EXPECT_EQ(texts[0], "#FFFFFF");
    EXPECT_EQ(texts[1], "rgb(255 255 255)");
    EXPECT_EQ(texts[2], "hsl(0.0 0.0% 100.0%)");
    EXPECT_EQ(texts[3], "color(display-p3 1.00000 1.00000 1.00000)");
    EXPECT_EQ(texts[4], "oklch(100.000% 0.00000 0.00)");
}

TEST(ScreenColor, NotationsDoNotFollowTheProcessLocale)
{
    const char* saved = std::setlocale(LC_ALL, nullptr);
    const std::string restore = saved ? saved : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const auto texts = ScreenColor{1, 0, 0}.formats();
    std::setlocale(LC_ALL, restore.c_str());
    EXPECT_EQ(texts[2], "hsl(0.0 100.0% 50.0%)");
    EXPECT_EQ(texts[4], "oklch(62.796% 0.25768 29.23)");
}

TEST(ScreenColor, HueOfEachPrimaryAndMixture)
{
    // Linear 0.2140… encodes to one half.
    struct Row { ScreenColor colour; std::string hsl, hex; };
    const Row rows[] = {
        {{0, 1, 0}, "hsl(120.0 100.0% 50.0%)", "#00FF00"},
        {{0, 0, 1}, "hsl(240.0 100.0% 50.0%)", "#0000FF"},
        {{1, 0, 1}, "hsl(300.0 100.0% 50.0%)", "#FF00FF"},
        {{1, 1, 0}, "hsl(60.0 100.0% 50.0%)", "#FFFF00"},
        {{0, 0, 0}, "hsl(0.0 0.0% 0.0%)", "#000000"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.colour.hsl(), row.hsl);
        EXPECT_EQ(row.colour.hex(), row.hex);
    }
    EXPECT_EQ((ScreenColor{1, 0.2158605, 0}.rgbText()), "rgb(255 128 0)");
}

TEST(ScreenColor, OutOfGamutComponents)
{
    const ScreenColor wide{1.2, -0.1, 0};
    const ScreenColor clamped{1, 0, 0};
    EXPECT_EQ(wide.hex(), clamped.hex());
    EXPECT_EQ(wide.rgbText(), clamped.rgbText());
    EXPECT_EQ(wide.hsl(), clamped.hsl());
    EXPECT_DOUBLE_EQ(wide.luminance(), clamped.luminance());
    EXPECT_NE(wide.oklch(), clamped.oklch()); // OKLCH takes the components as they are
}

TEST(ScreenColor, ContrastAndGrades)
{
    const ScreenColor black{0, 0, 0}, white{1, 1, 1}, grey{0.5, 0.5, 0.5};
    EXPECT_DOUBLE_EQ(black.contrast(white), 21);
    EXPECT_DOUBLE_EQ(white.contrast(black), 21);
    EXPECT_DOUBLE_EQ(grey.contrast(grey), 1);

    struct Row { double ratio; const char* normal; const char* large; };
    const Row rows[] = {
        {21, "AAA", "AAA"}, {7, "AAA", "AAA"}, {6.99, "AA", "AAA"}, {4.5, "AA", "AAA"},
        {4.49, "✗", "AA"},  {3, "✗", "AA"},    {2.99, "✗", "✗"},    {1, "✗", "✗"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ScreenColor::grade(row.ratio, false), row.normal) << row.ratio;
        EXPECT_EQ(ScreenColor::grade(row.ratio, true), row.large) << row.ratio;
    }
}

TEST(ScreenColor, ReadsOnePixelOfAPicture)
{
    Bitmap picture(20, 20, {255, 255, 255, 255});
    picture.set(10, 3, {255, 0, 0, 255});
    picture.set(5, 5, {0, 0, 0, 0});
    picture.set(6, 6, {255, 128, 0, 1});

    const auto red = ScreenColor::fromImage(picture, {10.9, 3.5});
    ASSERT_TRUE(red);
    EXPECT_EQ(*red, (ScreenColor{1, 0, 0}));
    EXPECT_EQ(ScreenColor::fromImage(picture, {10.0, 3.0}), red);

    const auto orange = ScreenColor::fromImage(picture, {6, 6}); // colour kept whatever the alpha
    ASSERT_TRUE(orange);
    EXPECT_EQ(orange->hex(), "#FF8000");

    EXPECT_FALSE(ScreenColor::fromImage(picture, {5, 5})); // fully transparent
    for (const Point outside : {Point{-0.5, 3}, Point{3, -1}, Point{20, 3}, Point{3, 20}, Point{25, 25}})
        EXPECT_FALSE(ScreenColor::fromImage(picture, outside)) << outside.x << "," << outside.y;
}

} // namespace
} // namespace quillmere
