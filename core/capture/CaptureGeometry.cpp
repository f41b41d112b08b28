#include "core/capture/CaptureGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quillmere::CaptureGeometry {

Rect rect(Point from, Point to)
{
    return makeRect(std::min(from.x, to.x), std::min(from.y, to.y), std::abs(from.x - to.x), std::abs(from.y - to.y));
}

std::optional<Rect> pixelRect(const Rect& rect, Size screenSize, Size imageSize)
{
    if (!(screenSize.width > 0) || !(screenSize.height > 0))
        return std::nullopt;
    const double sx = imageSize.width / screenSize.width;
    const double sy = imageSize.height / screenSize.height;
    // Screen-local y grows upwards, image rows downwards.
    const Rect candidate = integral(makeRect(rect.minX() * sx, (screenSize.height - maxY(rect)) * sy,
                                             rect.width() * sx, rect.height() * sy));
    const Rect clipped = intersection(candidate, makeRect(0, 0, imageSize.width, imageSize.height));
    if (isNull(clipped) || clipped.width() < 1 || clipped.height() < 1)
        return std::nullopt;
    return clipped;
}

Rect localRect(const Rect& fromGlobal, const Rect& screenFrame, double primaryHeight)
{
    return makeRect(fromGlobal.minX() - screenFrame.minX(), primaryHeight - maxY(fromGlobal) - screenFrame.minY(),
                fromGlobal.size.width, fromGlobal.size.height);
}

Arrow arrow(Point from, Point to, double lineWidth)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::max(std::sqrt(dx * dx + dy * dy), 0.0001);
    const double head = std::min(0.6 * length, std::max(10.0, 4 * lineWidth));
    const double ux = dx / length;
    const double uy = dy / length;
    const Point base{to.x - head * ux, to.y - head * uy};
    const double half = 0.55 * head;
    return Arrow{
        .shaftEnd = {to.x - 0.8 * head * ux, to.y - 0.8 * head * uy},
        .tip = to,
        .left = {base.x - half * uy, base.y + half * ux},
        .right = {base.x + half * uy, base.y - half * ux},
    };
}

Size fit(Size size, Size in)
{
    if (!(size.width > 0) || !(size.height > 0))
        return {};
    const double k = std::min({in.width / size.width, 1.0, in.height / size.height});
    return {std::round(size.width * k), std::round(size.height * k)};
}

Rect loupeFrame(Point pointer, Size size, const Rect& in, double gap)
{
    double x = pointer.x + gap;
    if (maxX(in) < pointer.x + gap + size.width)
        x = pointer.x - gap - size.width;
    double y = pointer.y - gap - size.height;
    if (y < in.minY())
        y = pointer.y + gap;
    // Upper limits last: a loupe larger than the bounds keeps its top-right inside.
    x = std::min(std::max(x, in.minX()), maxX(in) - size.width);
    y = std::min(std::max(y, in.minY()), maxY(in) - size.height);
    return makeRect(x, y, size.width, size.height);
}

Rect sampleRect(Point around, int radius, Size imageSize)
{
    const double n = 2.0 * radius + 1;
    const double x = std::min(std::max(std::floor(around.x) - radius, 0.0), std::max(imageSize.width - n, 0.0));
    const double y = std::min(std::max(std::floor(around.y) - radius, 0.0), std::max(imageSize.height - n, 0.0));
    return makeRect(x, y, n, n);
}

std::string hex(int r, int g, int b)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", std::clamp(r, 0, 255), std::clamp(g, 0, 255),
                  std::clamp(b, 0, 255));
    return text;
}

} // namespace quillmere::CaptureGeometry
