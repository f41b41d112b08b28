#include "app/capture/SelectionGeometry.h"

#include "core/capture/CaptureGeometry.h"

#include <cmath>

namespace quillmere::selectionGeometry {

Rect dragRect(Point start, Point current, bool square, const Rect& bounds)
{
    Rect spanned = CaptureGeometry::rect(start, current);
    if (square) {
        const double side = std::max(spanned.size.width, spanned.size.height);
        const double x = current.x < start.x ? start.x - side : start.x;
        const double y = current.y < start.y ? start.y - side : start.y;
        spanned = makeRect(x, y, side, side);
    }
    return intersection(spanned, bounds);
}

Point pixelAt(Point point, Size viewSize, Size imageSize)
{
    const double width = std::max(viewSize.width, 1.0);
    const double height = std::max(viewSize.height, 1.0);
    return {std::floor(imageSize.width * point.x / width),
        std::floor(imageSize.height * (viewSize.height - point.y) / height)};
}

bool isChoosable(const std::optional<Rect>& selection)
{
    return selection && !isNull(*selection) && selection->width() >= minimumSide
        && selection->height() >= minimumSide;
}

std::string sizeLabel(const Rect& rect, double scale)
{
    const auto pixels = [&](double side) { return std::to_string(static_cast<long long>(std::round(side * scale))); };
    return pixels(rect.width()) + " \u00D7 " + pixels(rect.height());
}

Point sizeLabelOrigin(const Rect& rect, Size textSize, double boundsWidth)
{
    double x = rect.minX();
    double y = rect.minY() - textSize.height - 8;
    if (y < 4) {
        y = rect.minY() + 4;
        x = rect.minX() + 4;
    }
    x = std::max(4.0, x);
    x = std::min(boundsWidth - textSize.width - 12, x);
    return {x, y};
}

} // namespace quillmere::selectionGeometry
