#pragma once

#include "core/support/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The rest of the platform's rectangle rules on top of the shared geometry
// values: edges of the standardised form, "null" (no rectangle at all, left by
// intersecting disjoint rectangles) apart from empty, intersection and
// rounding outwards to whole numbers.
namespace quillmere {

struct Vector {
    double dx = 0;
    double dy = 0;
    friend bool operator==(const Vector&, const Vector&) = default;
};

inline Rect makeRect(double x, double y, double width, double height)
{
    return Rect{{x, y}, {width, height}};
}

inline double maxX(const Rect& r) { return std::max(r.origin.x, r.origin.x + r.size.width); }
inline double maxY(const Rect& r) { return std::max(r.origin.y, r.origin.y + r.size.height); }
inline double midX(const Rect& r) { return r.origin.x + r.size.width / 2; }
inline double midY(const Rect& r) { return r.origin.y + r.size.height / 2; }

inline Rect nullRect()
{
    const double inf = std::numeric_limits<double>::infinity();
    return makeRect(inf, inf, 0, 0);
}

inline bool isNull(const Rect& r) { return std::isinf(r.origin.x) || std::isinf(r.origin.y); }
inline bool isEmpty(const Rect& r) { return isNull(r) || r.size.width == 0 || r.size.height == 0; }

// The common part; null when the two do not overlap.
inline Rect intersection(const Rect& a, const Rect& b)
{
    if (isNull(a) || isNull(b))
        return nullRect();
    const double x0 = std::max(a.minX(), b.minX());
    const double y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(maxX(a), maxX(b));
    const double y1 = std::min(maxY(a), maxY(b));
    if (x1 < x0 || y1 < y0)
        return nullRect();
    return makeRect(x0, y0, x1 - x0, y1 - y0);
}

// The smallest rectangle on whole numbers that contains this one.
inline Rect integral(const Rect& r)
{
    if (isNull(r))
        return r;
    const double x0 = std::floor(r.minX());
    const double y0 = std::floor(r.minY());
    return makeRect(x0, y0, std::ceil(maxX(r)) - x0, std::ceil(maxY(r)) - y0);
}

} // namespace quillmere
