#pragma once

#include "core/support/Geometry.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quillmere {

// A box in picture pixels, origin at the top left, y growing downwards. The
// null box stands for "no box at all" and is the identity of `united`.
struct PixelRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static PixelRect null()
    {
        const double inf = std::numeric_limits<double>::infinity();
        return {inf, inf, 0, 0};
    }
    bool isNull() const { return std::isinf(x) || std::isinf(y); }
    bool isEmpty() const { return isNull() || width == 0 || height == 0; }

    double minX() const { return std::min(x, x + width); }
    double maxX() const { return std::max(x, x + width); }
    double minY() const { return std::min(y, y + height); }
    double maxY() const { return std::max(y, y + height); }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }

    PixelRect united(const PixelRect& other) const
    {
        if (isNull())
            return other;
        if (other.isNull())
            return *this;
        const double x0 = std::min(minX(), other.minX());
        const double y0 = std::min(minY(), other.minY());
        return {x0, y0, std::max(maxX(), other.maxX()) - x0, std::max(maxY(), other.maxY()) - y0};
    }

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

using PixelSize = Size;

// One recognised line of a screenshot: its text, its box, and one box per
// character (grapheme cluster) of the text, or none.
struct ScreenshotLine {
    std::string text;
    PixelRect rect;
    std::vector<PixelRect> chars;
    friend bool operator==(const ScreenshotLine&, const ScreenshotLine&) = default;
};

} // namespace quillmere
