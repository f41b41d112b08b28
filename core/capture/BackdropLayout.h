#pragma once

#include "core/capture/Backdrop.h"
#include "core/support/Bitmap.h"
#include "core/support/Geometry.h"

#include <cstdint>
#include <utility>

namespace quillmere {

// Where a picture sits on its background; every length in picture pixels.
struct BackdropLayout {
    Size canvas;
    Rect image; // origin from the canvas corner, size = the picture's
    double cornerRadius = 0;
    double shadowBlur = 0; // 0: no shadow
    double shadowOffset = 0;

    // `scale` is pixels per point; the backdrop's lengths are points.
    static BackdropLayout of(const Backdrop& backdrop, Size imageSize, double scale);

    friend bool operator==(const BackdropLayout&, const BackdropLayout&) = default;
};

namespace BackdropColors {

// Used when a picture has nothing opaque enough to sample.
inline constexpr std::uint32_t kFallback = 0x86A8E7;

// The average colour of the fullest colour bin of the picture, 0xRRGGBB.
std::uint32_t dominantColor(const Bitmap& in);

// A light and a dark tone of one colour, at 45°.
Backdrop::Gradient gradient(std::uint32_t matching);

// Start and end of a gradient at `angle` degrees across a size, so that its
// first and last colours sit on opposite corners.
std::pair<Point, Point> gradientLine(double angle, Size in);

} // namespace BackdropColors

} // namespace quillmere
