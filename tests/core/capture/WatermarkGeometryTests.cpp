#include "core/capture/WatermarkGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillmere {
namespace {

namespace wg = WatermarkGeometry;
using Position = Watermark::Position;
using Placement = Watermark::Placement;

Watermark mark(double size = 2.2, double margin = 2.4)
{
    Watermark w;
    w.size = size;
    w.margin = margin;
    return w;
}

void expectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

TEST(WatermarkGeometry, FontPixels)
{
    struct Row { double size; Size picture; double scale; double pixels; };
    const Row rows[] = {
        {2.2, {1000, 800}, 1, 17.6},
        {0.5, {1000, 800}, 1, 10},  // counts as 1: 8, raised to the minimum
        {0.5, {1000, 800}, 2, 20},
        {2.2, {4000, 500}, 1, 22},  // panorama: a quarter of the width
        {2.2, {800, 6000}, 1, 17.6}, // long page: its width
        {2.2, {800, 800}, 1, 17.6},
        {20, {1000, 800}, 1, 64},   // counts as 8
        {2.2, {1000, 800}, 0.5, 17.6},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(wg::fontPixels(mark(row.size), row.picture, row.scale), row.pixels, 1e-9)
            << row.size << " on " << row.picture.width << "×" << row.picture.height << " at " << row.scale;
}

TEST(WatermarkGeometry, MarginPixels)
{
    struct Row { double margin; double scale; double pixels; };
    const Row rows[] = {{2.4, 1, 19.2}, {0.1, 1, 4}, {0.1, 2, 8}, {0.1, 0.5, 4}, {25, 1, 80}, {0, 1, 0}, {0, 3, 0}, {-1, 2, 0}};
    for (const auto& row : rows)
        EXPECT_NEAR(wg::marginPixels(mark(2.2, row.margin), {1000, 800}, row.scale), row.pixels, 1e-9)
            << row.margin << " at " << row.scale;
}

TEST(WatermarkGeometry, Fitting)
{
    EXPECT_DOUBLE_EQ(wg::fitting({1000, 50}, {500, 500}), 0.45);
    EXPECT_DOUBLE_EQ(wg::fitting({100, 50}, {500, 500}), 1);
    EXPECT_DOUBLE_EQ(wg::fitting({0, 50}, {500, 500}), 1);
    EXPECT_DOUBLE_EQ(wg::fitting({100, 1000}, {500, 500}), 0.45);
}

TEST(WatermarkGeometry, CornerFrames)
{
    const Rect area = makeRect(0, 0, 1000, 800);
    const Size block{200, 40};
    struct Row { const char* what; Position position; std::optional<Rect> picture; Vector offset; Rect frame; };
    const Row rows[] = {
        {"bottom right", Position::bottomRight, {}, {}, makeRect(780, 740, 200, 40)},
        {"top left", Position::topLeft, {}, {}, makeRect(20, 20, 200, 40)},
        {"centre ignores the margin", Position::center, {}, {}, makeRect(400, 380, 200, 40)},
        {"top centre", Position::top, {}, {}, makeRect(400, 20, 200, 40)},
        {"band below is wide enough", Position::bottomRight, makeRect(100, 100, 800, 600), {}, makeRect(700, 730, 200, 40)},
        {"band below too narrow", Position::bottomRight, makeRect(100, 100, 800, 650), {}, makeRect(780, 740, 200, 40)},
        {"band above", Position::topLeft, makeRect(100, 100, 800, 600), {}, makeRect(100, 30, 200, 40)},
        {"band, centre column", Position::bottom, makeRect(100, 100, 800, 600), {}, makeRect(400, 730, 200, 40)},
        {"right ignores the band", Position::right, makeRect(100, 100, 800, 600), {}, makeRect(780, 380, 200, 40)},
        {"centre ignores the band", Position::center, makeRect(100, 100, 800, 600), {}, makeRect(400, 380, 200, 40)},
        {"offset moves by a share of the area", Position::left, {}, {0.1, 0}, makeRect(120, 380, 200, 40)},
        {"offset held inside the area", Position::left, {}, {2, 2}, makeRect(800, 760, 200, 40)},
        {"negative offset held too", Position::bottomRight, {}, {-2, -2}, makeRect(0, 0, 200, 40)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        expectRect(wg::cornerFrame(block, area, row.position, 20, row.picture, row.offset), row.frame);
    }
    // A block larger than the area sits at its top-left corner.
    expectRect(wg::cornerFrame({300, 90}, makeRect(10, 10, 100, 50), Position::bottomRight, 5, {}, {}),
               makeRect(10, 10, 300, 90));
}

TEST(WatermarkGeometry, NearestPositionAfterADrag)
{
    const Rect area = makeRect(0, 0, 1000, 800);
    const Size block{200, 40};
    const auto drop = [&](Rect frame) { return wg::nearest(frame, block, area, 20, {}, 0.04); };

    EXPECT_EQ(drop(makeRect(20, 20, 200, 40)), std::make_pair(Position::topLeft, Vector{}));
    EXPECT_EQ(drop(makeRect(50, 20, 200, 40)), std::make_pair(Position::topLeft, Vector{}));
    const auto [position, offset] = drop(makeRect(70, 20, 200, 40));
    EXPECT_EQ(position, Position::topLeft);
    EXPECT_NEAR(offset.dx, 0.05, 1e-12);
    EXPECT_EQ(offset.dy, 0);
    EXPECT_EQ(drop(makeRect(780, 740, 200, 40)).first, Position::bottomRight);
    EXPECT_EQ(drop(makeRect(400, 380, 200, 40)), std::make_pair(Position::center, Vector{}));

    // Exactly between top left and top centre: the earlier position wins.
    EXPECT_EQ(drop(makeRect(210, 20, 200, 40)).first, Position::topLeft);

    EXPECT_EQ(wg::nearest(makeRect(20, 20, 200, 40), block, makeRect(0, 0, 0, 800), 20, {}, 0.04),
              std::make_pair(Position::bottomRight, Vector{}));

    // An area given from its far corner, with a negative size, is the same area.
    const Rect flipped = makeRect(1000, 800, -1000, -800);
    EXPECT_EQ(wg::nearest(makeRect(70, 20, 200, 40), block, flipped, 20, {}, 0.04).first, Position::topLeft);
    EXPECT_EQ(wg::nearest(makeRect(780, 740, 200, 40), block, flipped, 20, {}, 0.04),
              std::make_pair(Position::bottomRight, Vector{}));
    EXPECT_EQ(wg::nearest(makeRect(400, 380, 200, 40), block, flipped, 20, {}, 0.04),
              std::make_pair(Position::center, Vector{}));

    // The result reproduces the dropped frame.
    const Rect dropped = makeRect(333, 555, 200, 40);
    const auto [p, v] = drop(dropped);
    expectRect(wg::cornerFrame(block, area, p, 20, {}, v), dropped);
}

TEST(WatermarkGeometry, Placement)
{
    for (const auto placement : {Placement::automatic, Placement::picture, Placement::canvas})
        for (const auto style : {Watermark::Style::corner, Watermark::Style::tiled}) {
            Watermark w;
            w.placement = placement;
            w.style = style;
            EXPECT_EQ(wg::resolvedPlacement(w, false), Placement::picture);
            const Placement expected = placement != Placement::automatic ? placement
                                       : style == Watermark::Style::corner ? Placement::canvas
                                                                           : Placement::picture;
            EXPECT_EQ(wg::resolvedPlacement(w, true), expected);
        }
}

Watermark pattern(double angle = -30)
{
    Watermark w;
    w.style = Watermark::Style::tiled;
    w.density = 0.45;
    w.spacing = 0.5;
    w.angle = angle;
    return w;
}

TEST(WatermarkGeometry, TileSteps)
{
    EXPECT_EQ(wg::tileSteps(pattern(), {300, 20}), (wg::TileSteps{369.5, 80}));
    EXPECT_EQ(wg::tileSteps(pattern(), {300, 0.5}), (wg::TileSteps{300 + 3.475, 0.5 + 3}));
    Watermark loose = pattern();
    loose.density = -1;
    loose.spacing = 2;
    EXPECT_EQ(wg::tileSteps(loose, {100, 10}), (wg::TileSteps{155, 60}));
}

TEST(WatermarkGeometry, TileCentresAtAngleZero)
{
    EXPECT_TRUE(wg::tileCenters(pattern(0), {0, 20}, {1000, 800}, {}).empty());
    EXPECT_TRUE(wg::tileCenters(pattern(0), {300, 20}, {1000, 0}, {}).empty());

    const Size block{300, 20};
    const double hd = std::sqrt(300.0 * 300 + 20 * 20) / 2;
    const auto centres = wg::tileCenters(pattern(0), block, {1000, 800}, {});
    ASSERT_FALSE(centres.empty());
    double previousY = -1e9;
    for (const Point p : centres) {
        const double row = p.y / 80;
        ASSERT_NEAR(row, std::round(row), 1e-9) << p.y;
        const bool odd = static_cast<long long>(std::round(row)) % 2 != 0;
        const double column = (p.x - (odd ? 369.5 / 2 : 0)) / 369.5;
        EXPECT_NEAR(column, std::round(column), 1e-9) << p.x << "," << p.y;
        EXPECT_TRUE(p.x >= -hd && p.x < 1000 + hd && p.y >= -hd && p.y < 800 + hd);
        EXPECT_GE(p.y, previousY); // row by row
        previousY = p.y;
    }
    // Rows reach half a diagonal (150.7) beyond the surface: y = -80 … 880.
    EXPECT_NEAR(centres.front().y, -80, 1e-9);
    EXPECT_NEAR(centres.back().y, 880, 1e-9);
    // Row -1 is odd, so staggered by half a step: -184.75 lies beyond the grown edge.
    EXPECT_NEAR(centres[0].x, 184.75, 1e-9);

    // An offset moves the whole pattern: 0.05 × 800 = 40 down.
    const auto moved = wg::tileCenters(pattern(0), block, {1000, 800}, {0, 0.05});
    EXPECT_NEAR(moved.front().y, -120, 1e-9);
    EXPECT_NEAR(moved.back().y, 920, 1e-9);
}

TEST(WatermarkGeometry, HugeSurfaceSpreadsThePattern)
{
    const auto centres = wg::tileCenters(pattern(), {300, 20}, {20000, 20000}, {});
    EXPECT_LE(centres.size(), static_cast<std::size_t>(wg::maxTiles));
    EXPECT_GT(centres.size(), 1200u);
    EXPECT_LT(centres.size(), 2000u);
    // Spread over the whole surface, not cut off at one side.
    int quadrants[4] = {};
    for (const Point p : centres)
        if (p.x >= 0 && p.x < 20000 && p.y >= 0 && p.y < 20000)
            ++quadrants[(p.x >= 10000 ? 1 : 0) + (p.y >= 10000 ? 2 : 0)];
    for (const int count : quadrants)
        EXPECT_GT(count, 250);
}

} // namespace
} // namespace quillmere
