#pragma once

#include <QRect>
#include <QRectF>

class QImage;
class QTransform;

namespace quillmere::effects {

// The smallest rectangle of a picture's pixels that holds all that is not
// fully transparent; empty for a clear picture.
QRect drawnArea(const QImage& image);

// Whether `transform` keeps every vertical line vertical and in front of
// the eye: moves, scales and turns about a vertical axis, not rotations in
// the plane nor tilts about a horizontal axis.
bool keepsVerticalsUpright(const QTransform& transform);

// Draws `image` over `rect` (points of `target`, whose pixel ratio it
// honours) through `transform`, smoothly and source-over at `opacity`, as a
// painter with smooth pixmap transform would, column by column: each column
// of the target then samples one column of the picture at one vertical
// scale, which costs far less than the general perspective fetch. Draws
// nothing and returns false for a transform that does not keep verticals
// upright. `target` must be premultiplied ARGB32; `drawn`, when given, is
// the picture's drawn area, outside which nothing is read.
bool drawUpright(QImage& target, const QRectF& rect, const QImage& image, const QTransform& transform, double opacity,
                 const QRect& drawn = {});

} // namespace quillmere::effects
