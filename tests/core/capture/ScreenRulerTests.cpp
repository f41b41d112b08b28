#include "core/capture/ScreenRuler.h"

#include <gtest/gtest.h>

#include <clocale>

namespace quillmere {
namespace {

// A 40 × 40 picture at one pixel per point, left part one colour, the columns
// from `boundary` on another.
Bitmap split(int boundary, Rgba left, Rgba right)
{
    Bitmap picture(40, 40, left);
    for (int y = 0; y < 40; ++y)
        for (int x = boundary; x < 40; ++x)
            picture.set(x, y, right);
    return picture;
}

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

TEST(ScreenRuler, ScalesFromViewToPicture)
{
    const ScreenRuler retina({1440, 900}, {2880, 1800});
    EXPECT_DOUBLE_EQ(retina.scaleX, 2);
    EXPECT_DOUBLE_EQ(retina.scaleY, 2);
    const ScreenRuler degenerate({0, 0}, {2880, 1800});
    EXPECT_DOUBLE_EQ(degenerate.scaleX, 2880);
    EXPECT_DOUBLE_EQ(degenerate.scaleY, 1800);
}

TEST(ScreenRuler, EndpointOnThePixelGrid)
{
    const ScreenRuler ruler({100, 100}, {200, 200});
    struct Row { Point in, out; };
    const Row rows[] = {
        {{10.3, 20.7}, {10.5, 20.5}},
        {{-5, -5}, {0, 0}},       // left of and below the view: held at the edge
        {{150, 150}, {100, 100}}, // beyond the other edges
        {{0, 100}, {0, 100}},
    };
    for (const auto& row : rows) {
        const Point p = ruler.endpoint(row.in);
        EXPECT_DOUBLE_EQ(p.x, row.out.x) << row.in.x << "," << row.in.y;
        EXPECT_DOUBLE_EQ(p.y, row.out.y) << row.in.x << "," << row.in.y;
    }
    const Bitmap uniform(200, 200, {90, 90, 90, 255});
    EXPECT_EQ(ruler.endpoint({10.3, 20.7}, &uniform), (Point{10.5, 20.5}));
}

TEST(ScreenRuler, SnapsOntoAnEdgeNearby)
{
    const ScreenRuler ruler({40, 40}, {40, 40});
    const Bitmap picture = split(22, kBlack, kWhite);
    EXPECT_EQ(ruler.endpoint({20, 20}, &picture), (Point{22, 20}));
    EXPECT_EQ(ruler.endpoint({25, 20}, &picture), (Point{22, 20}));
    // Six pixels away lies outside the five-point window.
    EXPECT_EQ(ruler.endpoint({16, 20}, &picture), (Point{16, 20}));
    EXPECT_EQ(ruler.endpoint({17, 20}, &picture), (Point{22, 20}));
}

TEST(ScreenRuler, EdgeNeedsAJumpOf32)
{
    const ScreenRuler ruler({40, 40}, {40, 40});
    const Bitmap faint = split(22, {100, 100, 100, 255}, {131, 100, 100, 255});
    EXPECT_EQ(ruler.endpoint({20, 20}, &faint), (Point{20, 20}));
    const Bitmap clear = split(22, {100, 100, 100, 255}, {100, 100, 132, 255});
    EXPECT_EQ(ruler.endpoint({20, 20}, &clear), (Point{22, 20}));
}

TEST(ScreenRuler, TieGoesLeftAndUp)
{
    const ScreenRuler ruler({40, 40}, {40, 40});
    Bitmap columns(40, 40, kBlack);
    for (int y = 0; y < 40; ++y)
        for (int x = 18; x < 22; ++x)
            columns.set(x, y, kWhite);
    EXPECT_EQ(ruler.endpoint({20, 5}, &columns), (Point{18, 5}));

    // Rows 18…21 white: picture rows are y-down, the view's y is up.
    Bitmap rows(40, 40, kBlack);
    for (int y = 18; y < 22; ++y)
        for (int x = 0; x < 40; ++x)
            rows.set(x, y, kWhite);
    // View y 20 is picture row 20; edges at rows 18 and 22, the upper one (18) wins.
    EXPECT_EQ(ruler.endpoint({5, 20}, &rows), (Point{5, 22}));
}

TEST(ScreenRuler, EachAxisSnapsOnItsOwnAtScaleTwo)
{
    const ScreenRuler ruler({20, 20}, {40, 40});
    Bitmap picture(40, 40, kBlack);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (x >= 27 || y >= 14)
                picture.set(x, y, kWhite);
    // Pointer at pixel (20, 20): edge column 27 is within ⌈5 × 2⌉ = 10, edge row 14 too.
    const Point p = ruler.endpoint({10, 10}, &picture);
    EXPECT_DOUBLE_EQ(p.x, 13.5);
    EXPECT_DOUBLE_EQ(p.y, 13);
}

TEST(ScreenRuler, Label)
{
    const ScreenRuler retina({100, 100}, {200, 200});
    EXPECT_EQ(retina.label({0, 0}, {10, 5}), "20 × 10   ↗ 22.36 px   ·   10 × 5   ↗ 11.18 pt");
    EXPECT_EQ(retina.label({10, 5}, {0, 0}), retina.label({0, 0}, {10, 5}));

    const ScreenRuler plain({100, 100}, {100, 100});
    const char* saved = std::setlocale(LC_ALL, nullptr);
    const std::string restore = saved ? saved : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const std::string text = plain.label({0, 0}, {10.5, 20});
    std::setlocale(LC_ALL, restore.c_str());
    EXPECT_EQ(text, "11 × 20   ↗ 22.83 px   ·   10.5 × 20   ↗ 22.59 pt");
}

} // namespace
} // namespace quillmere
