#pragma once

#include "core/support/Bitmap.h"
#include "core/capture/RectMath.h"

#include <string>

namespace quillmere {

// The measuring ruler of the selection overlay. View points have their origin
// at the bottom left with y up; the screen picture's pixels at the top left
// with y down.
struct ScreenRuler {
    double scaleX = 1; // picture pixels per view point
    double scaleY = 1;
    Size imageSize;

    ScreenRuler(Size viewSize, Size imageSize);

    // The point put on the pixel grid and, with a picture, pulled onto the
    // nearest colour edge within about five points on each axis.
    Point endpoint(Point point, const Bitmap* snappingTo = nullptr) const;

    // "20 × 10   ↗ 22.36 px   ·   10 × 5   ↗ 11.18 pt".
    std::string label(Point from, Point to) const;
};

} // namespace quillmere
