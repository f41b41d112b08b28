#include "app/imaging/ClippedGeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace quillmere::ClippedGeometry {

namespace {

// Liang–Barsky: the parameters 0 ≤ t0 ≤ t1 ≤ 1 of the segment's part inside the area.
std::optional<std::pair<double, double>> clipSegment(QPointF a, QPointF b, const QRectF& area)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - area.left(), area.right() - a.x(), a.y() - area.top(), area.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return std::make_pair(t0, t1);
}

QPointF along(QPointF a, QPointF b, double t)
{
    return t == 0 ? a : t == 1 ? b : a + (b - a) * t;
}

struct Arc {
    double t0, t1;
    int depth;
};

// Appends the arc of the ellipse (centre, radii) from t0 to t1 (radians, the
// first point excluded), fine where it can reach `area` and coarse elsewhere.
void appendArc(QPolygonF& out, QPointF centre, double rx, double ry, double t0, double t1, const QRectF& area,
               double tolerance)
{
    const auto at = [&](double t) { return QPointF(centre.x() + rx * std::cos(t), centre.y() + ry * std::sin(t)); };
    constexpr int kMaxDepth = 40;
    constexpr qsizetype kMaxPoints = 1 << 20;
    std::vector<Arc> stack{{t0, t1, 0}};
    while (!stack.empty()) {
        const Arc arc = stack.back();
        stack.pop_back();
        const QPointF p0 = at(arc.t0), p1 = at(arc.t1);
        const double half = (arc.t1 - arc.t0) / 2;
        const double tm = arc.t0 + half;
        // The arc lies in the triangle of its ends and the meeting point of
        // their tangents (an ellipse is an affine image of a circle).
        const double reach = 1 / std::cos(half);
        const QPointF corner(centre.x() + rx * std::cos(tm) * reach, centre.y() + ry * std::sin(tm) * reach);
        const double left = std::min({p0.x(), p1.x(), corner.x()}), right = std::max({p0.x(), p1.x(), corner.x()});
        const double top = std::min({p0.y(), p1.y(), corner.y()}), bottom = std::max({p0.y(), p1.y(), corner.y()});
        const bool near = right >= area.left() && left <= area.right() && bottom >= area.top() && top <= area.bottom();
        bool split = false;
        if (near && arc.depth < kMaxDepth && out.size() < kMaxPoints) {
            const QPointF mid = at(tm);
            const QPointF chord = p1 - p0;
            const double length = std::hypot(chord.x(), chord.y());
            const QPointF off = mid - p0;
            const double sag = length > 0 ? std::abs(chord.x() * off.y() - chord.y() * off.x()) / length
                                          : std::hypot(off.x(), off.y());
            split = sag > tolerance;
        }
        if (split) {
            // Second half pushed first, so the first half comes out first.
            stack.push_back({tm, arc.t1, arc.depth + 1});
            stack.push_back({arc.t0, tm, arc.depth + 1});
        } else {
            out.push_back(p1);
        }
    }
}

QPolygonF arcOutline(QPointF centre, double rx, double ry, const QRectF& area, double tolerance)
{
    QPolygonF outline;
    outline.push_back(QPointF(centre.x() + rx, centre.y()));
    constexpr int kPieces = 8;
    for (int i = 0; i < kPieces; ++i)
        appendArc(outline, centre, rx, ry, 2 * M_PI * i / kPieces, 2 * M_PI * (i + 1) / kPieces, area, tolerance);
    return outline;
}

} // namespace

std::vector<QPolygonF> runsWithin(const QPolygonF& polyline, const QRectF& area, bool closed)
{
    std::vector<QPolygonF> runs;
    QPolygonF run;
    const qsizetype n = polyline.size();
    const qsizetype segments = closed && n > 2 ? n : n - 1;
    const auto finish = [&] {
        if (run.size() >= 2)
            runs.push_back(std::move(run));
        run = QPolygonF();
    };
    for (qsizetype i = 0; i < segments; ++i) {
        const QPointF a = polyline[i];
        const QPointF b = polyline[(i + 1) % n];
        const auto part = clipSegment(a, b, area);
        if (!part) {
            finish();
            continue;
        }
        if (run.isEmpty() || part->first > 0) {
            finish();
            run.push_back(along(a, b, part->first));
        }
        run.push_back(along(a, b, part->second));
        if (part->second < 1)
            finish();
    }
    finish();
    return runs;
}

QPolygonF clipped(const QPolygonF& polygon, const QRectF& area)
{
    QPolygonF current = polygon;
    // Each edge of the area as "inside" test and intersection.
    for (int edge = 0; edge < 4 && !current.isEmpty(); ++edge) {
        const auto inside = [&](QPointF p) {
            switch (edge) {
            case 0: return p.x() >= area.left();
            case 1: return p.x() <= area.right();
            case 2: return p.y() >= area.top();
            default: return p.y() <= area.bottom();
            }
        };
        const auto cross = [&](QPointF a, QPointF b) {
            double t;
            switch (edge) {
            case 0: t = (area.left() - a.x()) / (b.x() - a.x()); break;
            case 1: t = (area.right() - a.x()) / (b.x() - a.x()); break;
            case 2: t = (area.top() - a.y()) / (b.y() - a.y()); break;
            default: t = (area.bottom() - a.y()) / (b.y() - a.y()); break;
            }
            return a + (b - a) * t;
        };
        QPolygonF next;
        next.reserve(current.size() + 4);
        for (qsizetype i = 0; i < current.size(); ++i) {
            const QPointF a = current[i];
            const QPointF b = current[(i + 1) % current.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia && ib) {
                next.push_back(b);
            } else if (ia) {
                next.push_back(cross(a, b));
            } else if (ib) {
                next.push_back(cross(a, b));
                next.push_back(b);
            }
        }
        current = std::move(next);
    }
    return current;
}

QPolygonF ellipseOutline(const QRectF& bounds, const QRectF& area, double tolerance)
{
    const QRectF r = bounds.normalized();
    return arcOutline(r.center(), r.width() / 2, r.height() / 2, area, tolerance);
}

QPolygonF roundedRectOutline(const QRectF& rect, double radius, const QRectF& area, double tolerance)
{
    const QRectF r = rect.normalized();
    const double k = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (!(k > 0))
        return QPolygonF(r);
    QPolygonF outline;
    // Clockwise on screen, starting with the bottom-right corner: angles grow
    // from +x towards +y, which points down.
    const QPointF centres[4] = {{r.right() - k, r.bottom() - k}, {r.left() + k, r.bottom() - k},
                                {r.left() + k, r.top() + k}, {r.right() - k, r.top() + k}};
    for (int i = 0; i < 4; ++i) {
        const double t0 = i * M_PI / 2;
        outline.push_back(QPointF(centres[i].x() + k * std::cos(t0), centres[i].y() + k * std::sin(t0)));
        appendArc(outline, centres[i], k, k, t0, t0 + M_PI / 2, area, tolerance);
    }
    return outline;
}

bool ellipseBandMisses(const QRectF& bounds, double reach, const QRectF& area)
{
    const QRectF r = bounds.normalized();
    const double margin = reach + 1;
    if (!r.adjusted(-margin, -margin, margin, margin).intersects(area))
        return true;
    const double a = r.width() / 2, b = r.height() / 2;
    if (!(a > 0) || !(b > 0))
        return false;
    const QPointF c = r.center();
    const double shortest = std::min(a, b);
    // ρ, the ellipse's own norm, is convex: its largest value over the area
    // is at a corner, its smallest at the point nearest the centre.
    const auto rho = [&](double x, double y) { return std::hypot((x - c.x()) / a, (y - c.y()) / b); };
    const double farthest = std::max({rho(area.left(), area.top()), rho(area.right(), area.top()),
                                      rho(area.left(), area.bottom()), rho(area.right(), area.bottom())});
    // A point at ρ < 1 lies at least (1 − ρ) × the shorter radius inside the outline.
    if (farthest < 1 && (1 - farthest) * shortest > margin)
        return true;
    const double nearest = rho(std::clamp(c.x(), area.left(), area.right()), std::clamp(c.y(), area.top(), area.bottom()));
    return nearest > 1 && (nearest - 1) * shortest > margin;
}

bool isModest(const QRectF& rect)
{
    constexpr double kLimit = 1 << 16;
    const QRectF r = rect.normalized();
    return std::isfinite(r.left()) && std::isfinite(r.right()) && std::isfinite(r.top()) && std::isfinite(r.bottom())
        && r.left() > -kLimit && r.right() < kLimit && r.top() > -kLimit && r.bottom() < kLimit;
}

} // namespace quillmere::ClippedGeometry
