#pragma once

#include "core/capture/RectMath.h"

#include <optional>
#include <string>

// The overlay's pointer arithmetic in a view's own points (origin at the
// screen's bottom-left corner, y up).
namespace quillmere::selectionGeometry {

// The smallest drag that chooses an area, each way.
inline constexpr double minimumSide = 4;

// The rectangle a drag spans, a square growing from the start with Shift,
// clipped to the bounds; null when it lies outside them.
Rect dragRect(Point start, Point current, bool square, const Rect& bounds);

// The frozen picture's pixel under a view point, counted from the top-left.
Point pixelAt(Point point, Size viewSize, Size imageSize);

// Whether a dragged rectangle is big enough to be chosen.
bool isChoosable(const std::optional<Rect>& selection);

// "200 × 100": the rectangle's pixel size at the horizontal scale.
std::string sizeLabel(const Rect& rect, double scale);

// Where the size label's box starts: below the rectangle, inside its
// bottom-left corner when there is no room below, kept off the screen's edges.
Point sizeLabelOrigin(const Rect& rect, Size textSize, double boundsWidth);

} // namespace quillmere::selectionGeometry
