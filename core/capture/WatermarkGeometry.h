#pragma once

#include "core/capture/RectMath.h"
#include "core/capture/Watermark.h"

#include <optional>
#include <utility>
#include <vector>

// Where a watermark goes and how large it is drawn. Space: origin top left,
// y down (picture pixels for the renderer, the flipped editor view).
namespace quillmere::WatermarkGeometry {

// Estimated tile count above which a pattern spreads out instead.
inline constexpr int maxTiles = 3000;

// Never `automatic`.
Watermark::Placement resolvedPlacement(const Watermark& watermark, bool hasBackdrop);

double fontPixels(const Watermark& watermark, Size picture, double scale);
double marginPixels(const Watermark& watermark, Size picture, double scale);

// How much a block must shrink to take at most nine tenths of the surface; at most 1.
double fitting(Size block, Size in);

// The frame of a corner mark in `area`; `picture` is the screenshot's rectangle
// when the mark goes on the canvas of a background around it; `offset` is in
// fractions of the area's width and height.
Rect cornerFrame(Size block, const Rect& in, Watermark::Position position, double margin,
                 const std::optional<Rect>& picture, Vector offset);

// The position nearest to a dropped frame and the offset that reproduces it,
// snapped to zero within `snap` (a fraction of the area).
std::pair<Watermark::Position, Vector> nearest(const Rect& to, Size block, const Rect& in, double margin,
                                               const std::optional<Rect>& picture, double snap);

struct TileSteps {
    double across = 0; // between neighbouring marks of a row
    double down = 0;   // between rows
    friend bool operator==(const TileSteps&, const TileSteps&) = default;
};

TileSteps tileSteps(const Watermark& watermark, Size block);

// Centres of the rotated, staggered pattern over a surface, row by row.
std::vector<Point> tileCenters(const Watermark& watermark, Size block, Size in, Vector offset);

} // namespace quillmere::WatermarkGeometry
