#pragma once

#include "core/support/Bitmap.h"
#include "core/capture/RectMath.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// A colour picked from the screen, in extended linear sRGB (linear light,
// sRGB primaries, D65); components may lie outside 0…1 beyond the gamut.
struct ScreenColor {
    double r = 0;
    double g = 0;
    double b = 0;

    // The pixel under a point of the picture (origin top-left, whole parts of
    // the coordinates); none outside the picture or for a fully transparent pixel.
    static std::optional<ScreenColor> fromImage(const Bitmap& image, Point pixel);

    std::string hex() const;
    // hex, RGB, HSL, Display P3, OKLCH, in the order the overlay offers them.
    std::vector<std::string> formats() const;

    std::array<int, 3> rgb() const;
    std::string rgbText() const;
    std::string hsl() const;
    std::string p3() const;
    std::string oklch() const;
    double luminance() const;

    // The contrast ratio, 1…21, in either order.
    double contrast(const ScreenColor& with) const;
    // "AAA", "AA" or "✗" for normal or large text.
    static std::string grade(double ratio, bool large);

    friend bool operator==(const ScreenColor&, const ScreenColor&) = default;
};

} // namespace quillmere
