#pragma once

#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QRect>

// Freehand strokes rasterised directly: the coverage of a polyline stroked
// with round joins, where every pixel takes the coverage of the nearest part
// of the stroke. A stroke that crosses itself is therefore blended once, and
// the work grows linearly with the number of points (a general path stroker
// slows down sharply on long self-crossing polylines).
namespace quillmere::StrokeMask {

// The stroke of `points` (device pixels) of `width`, round joins, round or
// square ends, as a premultiplied picture of `color` over `area`; one point
// is a dot. A null image when the area is empty.
QImage painted(const QPolygonF& points, double width, bool squareEnds, const QColor& color, const QRect& area);

} // namespace quillmere::StrokeMask
