#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <vector>

// Geometry cut down to the part of a view that can show: marks may carry any
// finite coordinates, and the painter should only ever see what lies near the
// visible area, in work that grows with what shows rather than with the
// mark's size or number of points.
namespace quillmere::ClippedGeometry {

// The polyline's pieces that come within `area`: every segment that crosses
// it is cut at the area's border, and consecutive visible segments stay
// joined. A closed polyline also runs from its last point back to its first.
std::vector<QPolygonF> runsWithin(const QPolygonF& polyline, const QRectF& area, bool closed = false);

// The polygon cut to the area (Sutherland–Hodgman); empty when none of it is inside.
QPolygonF clipped(const QPolygonF& polygon, const QRectF& area);

// The outline of the ellipse inscribed in `bounds` as a closed polygon whose
// chords stay within `tolerance` of the curve wherever the curve comes near
// `area`, and which is coarse (a few points) elsewhere; its chords never cut
// into `area` where the curve does not.
QPolygonF ellipseOutline(const QRectF& bounds, const QRectF& area, double tolerance = 0.1);

// The same for a rectangle with round corners of radius `radius` (limited to
// half the shorter side).
QPolygonF roundedRectOutline(const QRectF& rect, double radius, const QRectF& area, double tolerance = 0.1);

// Whether the band of half-width `reach` around the outline of the ellipse
// inscribed in `bounds` misses `area` entirely: the area lies well inside the
// ellipse or well outside it.
bool ellipseBandMisses(const QRectF& bounds, double reach, const QRectF& area);

// Coordinates the rasteriser takes without trouble.
bool isModest(const QRectF& rect);

} // namespace quillmere::ClippedGeometry
