#pragma once

#include <algorithm>

namespace quillmere {

// Points or pixels, as the caller says; y grows upwards unless stated.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double width() const { return size.width < 0 ? -size.width : size.width; }
    double height() const { return size.height < 0 ? -size.height : size.height; }

    // The same area with a non-negative size.
    Rect standardized() const { return Rect{{minX(), minY()}, {width(), height()}}; }

    // Rectangles are equal when they cover the same area.
    friend bool operator==(const Rect& a, const Rect& b)
    {
        const Rect x = a.standardized();
        const Rect y = b.standardized();
        return x.origin == y.origin && x.size == y.size;
    }
};

} // namespace quillmere
