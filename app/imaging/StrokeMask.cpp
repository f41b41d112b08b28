#include "app/imaging/StrokeMask.h"

#include "app/imaging/ImageFilters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace quillmere::StrokeMask {

namespace {

struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;

    std::uint8_t* row(int y) { return values.data() + static_cast<std::size_t>(y) * width; }
};

struct Span {
    double from = std::numeric_limits<double>::infinity();
    double to = -std::numeric_limits<double>::infinity();
    bool empty() const { return !(from <= to); }
    void add(double x)
    {
        from = std::min(from, x);
        to = std::max(to, x);
    }
};

// One segment, with what every row needs of it worked out once.
struct Segment {
    QPointF a, b;
    QPointF d;        // b − a
    double lengthSquared;
    QPointF unitNormal; // zero for a segment of no length

    Segment(QPointF from, QPointF to) : a(from), b(to), d(to - from), lengthSquared(d.x() * d.x() + d.y() * d.y())
    {
        const double length = std::sqrt(lengthSquared);
        unitNormal = length > 0 ? QPointF(-d.y() / length, d.x() / length) : QPointF();
    }

    double distance(QPointF p) const
    {
        double t = 0;
        if (lengthSquared > 0)
            t = std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / lengthSquared, 0.0, 1.0);
        const double x = p.x() - a.x() - t * d.x(), y = p.y() - a.y() - t * d.y();
        return std::sqrt(x * x + y * y);
    }

    // Where the horizontal line y crosses the points within `radius` of the
    // segment (a capsule, convex): its two end discs and the band between.
    Span span(double radius, double y) const
    {
        Span result;
        for (const QPointF c : {a, b}) {
            const double dy = y - c.y();
            if (std::abs(dy) <= radius) {
                const double h = std::sqrt(radius * radius - dy * dy);
                result.add(c.x() - h);
                result.add(c.x() + h);
            }
        }
        if (lengthSquared > 0) {
            const QPointF n = unitNormal * radius;
            const QPointF quad[4] = {a + n, b + n, b - n, a - n};
            for (int i = 0; i < 4; ++i) {
                const QPointF p = quad[i], q = quad[(i + 1) % 4];
                if ((p.y() - y) * (q.y() - y) > 0 || p.y() == q.y())
                    continue;
                result.add(p.x() + (y - p.y()) * (q.x() - p.x()) / (q.y() - p.y()));
            }
        }
        return result;
    }
};

void raise(std::uint8_t& value, double coverage)
{
    const auto v = static_cast<std::uint8_t>(std::clamp(coverage, 0.0, 1.0) * 255 + 0.5);
    value = std::max(value, v);
}

// One capsule: full coverage inside radius − ½, the box-filtered edge within ± ½.
void addCapsule(Coverage& cov, QPointF a, QPointF b, double radius)
{
    const Segment segment(a, b);
    const double reach = radius + 0.5;
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y(), b.y()) - reach)));
    const int y1 = std::min(cov.height - 1, static_cast<int>(std::ceil(std::max(a.y(), b.y()) + reach)));
    for (int y = y0; y <= y1; ++y) {
        const double py = y + 0.5;
        const Span outer = segment.span(reach, py);
        if (outer.empty())
            continue;
        const Span inner = radius > 0.5 ? segment.span(radius - 0.5, py) : Span{};
        const int x0 = std::max(0, static_cast<int>(std::ceil(outer.from - 0.5)));
        const int x1 = std::min(cov.width - 1, static_cast<int>(std::floor(outer.to - 0.5)));
        // Pixels whose centres lie inside the inner span are fully covered;
        // only the edge pixels on either side need their distance.
        int i0 = x1 + 1, i1 = x1;
        if (!inner.empty()) {
            i0 = std::max(x0, static_cast<int>(std::ceil(inner.from - 0.5)));
            i1 = std::min(x1, static_cast<int>(std::floor(inner.to - 0.5)));
            if (i0 > i1)
                i0 = x1 + 1, i1 = x1;
        }
        std::uint8_t* line = cov.row(y);
        const auto edge = [&](int x) { raise(line[x], reach - segment.distance(QPointF(x + 0.5, py))); };
        for (int x = x0; x < std::min(i0, x1 + 1); ++x)
            edge(x);
        if (i0 <= i1)
            std::memset(line + i0, 255, static_cast<std::size_t>(i1 - i0 + 1));
        for (int x = std::max(i1 + 1, i0 > x1 ? x1 + 1 : i1 + 1); x <= x1; ++x)
            edge(x);
    }
}

// A square end: the box from `at` reaching `radius` further along `along`
// (a unit vector), `radius` to either side.
void addSquareEnd(Coverage& cov, QPointF at, QPointF along, double radius)
{
    const QPointF centre = at + along * (radius / 2);
    const QPointF across(-along.y(), along.x());
    const double reach = radius * 1.5 + 1;
    const int x0 = std::max(0, static_cast<int>(std::floor(centre.x() - reach)));
    const int x1 = std::min(cov.width - 1, static_cast<int>(std::ceil(centre.x() + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(centre.y() - reach)));
    const int y1 = std::min(cov.height - 1, static_cast<int>(std::ceil(centre.y() + reach)));
    for (int y = y0; y <= y1; ++y) {
        std::uint8_t* line = cov.row(y);
        for (int x = x0; x <= x1; ++x) {
            const QPointF p = QPointF(x + 0.5, y + 0.5) - centre;
            const double dx = std::abs(p.x() * along.x() + p.y() * along.y()) - radius / 2;
            const double dy = std::abs(p.x() * across.x() + p.y() * across.y()) - radius;
            const double ox = std::max(dx, 0.0), oy = std::max(dy, 0.0);
            const double outside = std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0);
            raise(line[x], 0.5 - outside);
        }
    }
}

// The direction from point i towards the first point after it that differs.
std::optional<QPointF> direction(const QPolygonF& points, qsizetype from, int step)
{
    for (qsizetype j = from + step; j >= 0 && j < points.size(); j += step) {
        const QPointF d = points[j] - points[from];
        const double length = std::sqrt(d.x() * d.x() + d.y() * d.y());
        if (length > 0)
            return d / length;
    }
    return std::nullopt;
}

} // namespace

QImage painted(const QPolygonF& points, double width, bool squareEnds, const QColor& color, const QRect& area)
{
    if (area.isEmpty() || points.isEmpty())
        return {};
    Coverage cov{area.width(), area.height(), std::vector<std::uint8_t>(static_cast<std::size_t>(area.width()) * area.height())};
    const QPointF shift(-area.x(), -area.y());
    const double radius = std::max(width, 0.0) / 2;
    const double reach = radius * M_SQRT2 + 1;
    const QRectF bounds(-reach, -reach, area.width() + 2 * reach, area.height() + 2 * reach);

    if (points.size() == 1 || std::all_of(points.begin(), points.end(), [&](QPointF p) { return p == points[0]; })) {
        const QPointF p = points[0] + shift;
        if (squareEnds) {
            addSquareEnd(cov, p, QPointF(1, 0), radius);
            addSquareEnd(cov, p, QPointF(-1, 0), radius);
        } else
            addCapsule(cov, p, p, radius);
    } else {
        for (qsizetype i = 1; i < points.size(); ++i) {
            const QPointF a = points[i - 1] + shift, b = points[i] + shift;
            // Segments whose capsule cannot reach the area cost one test.
            if (std::max(a.x(), b.x()) < bounds.left() || std::min(a.x(), b.x()) > bounds.right()
                || std::max(a.y(), b.y()) < bounds.top() || std::min(a.y(), b.y()) > bounds.bottom())
                continue;
            addCapsule(cov, a, b, radius);
        }
        if (squareEnds) {
            if (const auto back = direction(points, 0, 1))
                addSquareEnd(cov, points.first() + shift, -*back, radius);
            if (const auto forward = direction(points, points.size() - 1, -1))
                addSquareEnd(cov, points.last() + shift, -*forward, radius);
        }
    }

    return ImageFilters::tinted(cov.values.data(), area.size(), cov.width, color);
}

} // namespace quillmere::StrokeMask
