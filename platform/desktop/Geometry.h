#pragma once

// Desktop geometry in points, in global coordinates whose origin is the
// bottom-left corner of the first screen, y growing upwards. Kept apart from
// core/support/Geometry.h: a frame here is never standardised, compares
// member by member and hit-tests half-open, and users of this namespace name
// its types unqualified next to the core's.

namespace quillmere::desktop {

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

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    // Half-open, like the platform: the top and right edges are outside.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace quillmere::desktop
