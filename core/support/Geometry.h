#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

// Points, sizes and rectangles in 64-bit floats, with the platform's rules:
// a rectangle may have a negative size until standardised, its edges are
// those of the standardised form, and "null" (no rectangle at all, as left
// by an intersection of disjoint rectangles) differs from an empty one.
// Which way y grows is the caller's convention; nothing here depends on it.
namespace quillmere {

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

struct Vector {
    double dx = 0;
    double dy = 0;
    friend bool operator==(const Vector&, const Vector&) = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

    // The rectangle that stands for "no rectangle".
    static Rect null()
    {
        const double inf = std::numeric_limits<double>::infinity();
        return Rect(inf, inf, 0, 0);
    }

    bool isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }
    bool isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double midX() const { return origin.x + size.width / 2; }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return std::abs(size.width); }
    double height() const { return std::abs(size.height); }

    // Negative sizes made positive by moving the origin.
    Rect standardized() const
    {
        if (isNull())
            return *this;
        return Rect(minX(), minY(), width(), height());
    }

    // The common part; null when the two do not overlap (touching edges
    // give an empty, not a null, rectangle).
    Rect intersection(const Rect& other) const
    {
        if (isNull() || other.isNull())
            return null();
        const double x0 = std::max(minX(), other.minX());
        const double y0 = std::max(minY(), other.minY());
        const double x1 = std::min(maxX(), other.maxX());
        const double y1 = std::min(maxY(), other.maxY());
        if (x1 < x0 || y1 < y0)
            return null();
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }

    // The smallest rectangle on whole numbers that contains this one.
    Rect integral() const
    {
        if (isNull())
            return *this;
        const double x0 = std::floor(minX());
        const double y0 = std::floor(minY());
        return Rect(x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0);
    }

    // Left and bottom edges inside, right and top edges outside.
    bool contains(Point p) const
    {
        return !isNull() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace quillmere
