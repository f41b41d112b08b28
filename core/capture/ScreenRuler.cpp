#include "core/capture/ScreenRuler.h"

#include "core/support/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace quillmere {

namespace {

// Neighbouring pixels whose colour jumps by this much or less are no edge.
constexpr int kEdgeTolerance = 31;

double pixelOnAxis(double value, double limit)
{
    const double rounded = std::round(value);
    if (rounded < 0)
        return 0;
    return rounded >= limit ? limit : rounded;
}

// The window cut out of the picture, premultiplied as a drawing into an
// 8-bit bitmap would leave it.
struct Window {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> rgb; // three bytes per pixel, rows of `width`

    const std::uint8_t* pixel(int x, int y) const
    {
        return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

Window cut(const Bitmap& picture, const Rect& area)
{
    Window window{static_cast<int>(area.minX()), static_cast<int>(area.minY()), static_cast<int>(area.width()),
                  static_cast<int>(area.height()), {}};
    window.rgb.reserve(static_cast<std::size_t>(window.width) * window.height * 3);
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const Rgba p = picture.at(window.left + x, window.top + y);
            for (const std::uint8_t c : {p.r, p.g, p.b})
                window.rgb.push_back(static_cast<std::uint8_t>((c * p.a + 127) / 255));
        }
    }
    return window;
}

bool differs(const std::uint8_t* a, const std::uint8_t* b)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > kEdgeTolerance)
            return true;
    return false;
}

// Of all edges along one axis, the one nearest to `start`; the lower on a tie.
template <typename IsEdge>
int nearestEdge(int count, int start, IsEdge isEdge)
{
    int best = start;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 1; i < count; ++i) {
        const int distance = std::abs(i - start);
        if (distance < bestDistance && isEdge(i)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::string measurement(double width, double height)
{
    return numbers::general(width) + " × " + numbers::general(height) + "   ↗ "
           + numbers::fixed(std::sqrt(width * width + height * height), 2);
}

} // namespace

ScreenRuler::ScreenRuler(Size viewSize, Size imageSize)
    : scaleX(imageSize.width / std::max(viewSize.width, 1.0)),
      scaleY(imageSize.height / std::max(viewSize.height, 1.0)),
      imageSize(imageSize)
{
}

Point ScreenRuler::endpoint(Point point, const Bitmap* snappingTo) const
{
    double px = pixelOnAxis(point.x * scaleX, imageSize.width);
    double py = pixelOnAxis(imageSize.height - point.y * scaleY, imageSize.height);

    if (snappingTo && !snappingTo->empty()) {
        const double wx = std::ceil(5 * scaleX);
        const double wy = std::ceil(5 * scaleY);
        const Rect area = intersection(makeRect(px - wx - 1, py - wy - 1, 2 * wx + 2, 2 * wy + 2),
                                       makeRect(0, 0, snappingTo->width, snappingTo->height));
        if (!isEmpty(area)) {
            const Window window = cut(*snappingTo, area);
            const int x0 = static_cast<int>(px) - window.left;
            const int y0 = static_cast<int>(py) - window.top;
            const int column = nearestEdge(window.width, x0, [&](int i) {
                for (int y = 0; y < window.height; ++y)
                    if (differs(window.pixel(i, y), window.pixel(i - 1, y)))
                        return true;
                return false;
            });
            const int row = nearestEdge(window.height, y0, [&](int i) {
                for (int x = 0; x < window.width; ++x)
                    if (differs(window.pixel(x, i), window.pixel(x, i - 1)))
                        return true;
                return false;
            });
            px = window.left + column;
            py = window.top + row;
        }
    }
    return {px / scaleX, (imageSize.height - py) / scaleY};
}

std::string ScreenRuler::label(Point from, Point to) const
{
    const double dx = std::abs(from.x - to.x);
    const double dy = std::abs(from.y - to.y);
    return measurement(std::round(dx * scaleX), std::round(dy * scaleY)) + " px   ·   " + measurement(dx, dy)
           + " pt";
}

} // namespace quillmere
