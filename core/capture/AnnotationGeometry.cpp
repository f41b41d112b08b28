#include "core/capture/Annotation.h"
#include "core/capture/TextMeasurer.h"

#include <algorithm>
#include <cmath>

// Bounds, hit testing, handles, moving and reshaping of one mark.
namespace quillmere {

namespace {

using Shape = Annotation::Shape;

// Larger by d on every side; a negative d shrinks it, down to the null rect.
Rect grown(const Rect& r, double d)
{
    if (isNull(r))
        return r;
    const Rect s = r.standardized();
    const double w = s.size.width + 2 * d;
    const double h = s.size.height + 2 * d;
    if (w < 0 || h < 0)
        return nullRect();
    return makeRect(s.origin.x - d, s.origin.y - d, w, h);
}

// minX ≤ x < maxX and minY ≤ y < maxY.
bool contains(const Rect& r, Point p)
{
    if (isNull(r))
        return false;
    return p.x >= r.minX() && p.x < maxX(r) && p.y >= r.minY() && p.y < maxY(r);
}

Rect spanned(Point a, Point b)
{
    return makeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
}

Rect enclosing(const std::vector<Point>& points)
{
    if (points.empty())
        return nullRect();
    double x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return makeRect(x0, y0, x1 - x0, y1 - y0);
}

Rect unionOf(const Rect& a, const Rect& b)
{
    if (isNull(a))
        return b;
    if (isNull(b))
        return a;
    const double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    return makeRect(x0, y0, std::max(maxX(a), maxX(b)) - x0, std::max(maxY(a), maxY(b)) - y0);
}

// Distance from p to the segment a–b.
double distance(Point p, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared > 0) {
        const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
        return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
    }
    return std::hypot(p.x - a.x, p.y - a.y);
}

bool nearStroke(const std::vector<Point>& points, Point p, double reach)
{
    if (points.empty())
        return false;
    if (points.size() == 1)
        return std::hypot(p.x - points[0].x, p.y - points[0].y) <= reach;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (distance(p, points[i - 1], points[i]) <= reach)
            return true;
    }
    return false;
}

std::vector<Point> corners(const Rect& r)
{
    return {{r.minX(), r.minY()}, {maxX(r), r.minY()}, {maxX(r), maxY(r)}, {r.minX(), maxY(r)}};
}

Point plus(Point p, Vector v) { return {p.x + v.dx, p.y + v.dy}; }

} // namespace

double Annotation::counterRadius(double width)
{
    return 10 * std::max(width * 0.25, 1.0) + 2 * width;
}

Rect Annotation::bounds(const TextMeasurer& measurer) const
{
    const double w = width;
    return std::visit(
        [&](const auto& s) -> Rect {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, Shape::Arrow>)
                return grown(spanned(s.tail, s.tip), w);
            else if constexpr (std::is_same_v<T, Shape::Line>)
                return grown(spanned(s.start, s.end), w);
            else if constexpr (std::is_same_v<T, Shape::Pen>)
                return grown(enclosing(s.points), w * 0.5);
            else if constexpr (std::is_same_v<T, Shape::Highlighter>)
                return grown(enclosing(s.points), w * 2.0);
            else if constexpr (std::is_same_v<T, Shape::Text>)
                return Rect{s.origin, measurer.size(s.string, s.fontSize, FontWeight::semibold)};
            else if constexpr (std::is_same_v<T, Shape::Counter>) {
                const double r = counterRadius(w);
                return makeRect(s.center.x - r, s.center.y - r, 2 * r, 2 * r);
            } else if constexpr (std::is_same_v<T, Annotation::Retext>) {
                const Rect cover = s.paintedCover(measurer);
                return s.inserted().empty() ? cover : unionOf(cover, s.textRect(measurer));
            } else
                return s.rect;
        },
        shape.value);
}

std::vector<Point> Annotation::handles() const
{
    if (const auto* s = shape.as<Shape::Arrow>())
        return {s->tail, s->tip};
    if (const auto* s = shape.as<Shape::Line>())
        return {s->start, s->end};
    if (const auto box = shape.box())
        return corners(*box);
    return {};
}

bool Annotation::hit(Point p, double tolerance, const TextMeasurer& measurer) const
{
    const double reach = width * 0.5 + tolerance;
    if (const auto* s = shape.as<Shape::Arrow>())
        return distance(p, s->tail, s->tip) <= reach;
    if (const auto* s = shape.as<Shape::Line>())
        return distance(p, s->start, s->end) <= reach;
    if (const auto* s = shape.as<Shape::Pen>())
        return nearStroke(s->points, p, 2 * reach);
    if (const auto* s = shape.as<Shape::Highlighter>())
        return nearStroke(s->points, p, 2 * reach);
    if (const auto* s = shape.as<Shape::Rectangle>())
        return contains(grown(s->rect, reach), p) && !contains(grown(s->rect, -reach), p);
    if (const auto* s = shape.as<Shape::Ellipse>()) {
        const Rect r = s->rect.standardized();
        if (r.size.width == 0 || r.size.height == 0)
            return false;
        const double nx = (p.x - midX(r)) / (r.size.width * 0.5);
        const double ny = (p.y - midY(r)) / (r.size.height * 0.5);
        return std::abs(std::sqrt(nx * nx + ny * ny) - 1) <= reach / std::max(std::min(r.size.width, r.size.height) * 0.5, 1.0);
    }
    return contains(grown(bounds(measurer), tolerance), p);
}

Annotation Annotation::moved(Vector v) const
{
    Annotation copy = *this;
    std::visit(
        [&](auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, Shape::Arrow>) {
                s.tail = plus(s.tail, v);
                s.tip = plus(s.tip, v);
            } else if constexpr (std::is_same_v<T, Shape::Line>) {
                s.start = plus(s.start, v);
                s.end = plus(s.end, v);
            } else if constexpr (std::is_same_v<T, Shape::Pen> || std::is_same_v<T, Shape::Highlighter>) {
                for (Point& p : s.points)
                    p = plus(p, v);
            } else if constexpr (std::is_same_v<T, Shape::Text>) {
                s.origin = plus(s.origin, v);
            } else if constexpr (std::is_same_v<T, Shape::Counter>) {
                s.center = plus(s.center, v);
            } else if constexpr (std::is_same_v<T, Annotation::Retext>) {
                s.offset = {s.offset.dx + v.dx, s.offset.dy + v.dy};
            } else {
                s.rect.origin = plus(s.rect.origin, v);
            }
        },
        copy.shape.value);
    return copy;
}

Annotation Annotation::reshaped(std::size_t handle, Point to) const
{
    Annotation copy = *this;
    if (auto* s = std::get_if<Shape::Arrow>(&copy.shape.value)) {
        (handle == 0 ? s->tail : s->tip) = to;
    } else if (auto* s = std::get_if<Shape::Line>(&copy.shape.value)) {
        (handle == 0 ? s->start : s->end) = to;
    } else if (const auto box = shape.box()) {
        const Point o = corners(*box)[(handle + 2) % 4];
        const Rect r = spanned(to, o);
        std::visit(
            [&](auto& b) {
                if constexpr (requires { b.rect; })
                    b.rect = r;
            },
            copy.shape.value);
    }
    return copy;
}

} // namespace quillmere
