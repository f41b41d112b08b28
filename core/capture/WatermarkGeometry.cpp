#include "core/capture/WatermarkGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillmere::WatermarkGeometry {

namespace {

// A wide panorama is measured by a quarter of its width, a tall page by its
// width, anything else by its shorter side.
double reference(Size size)
{
    const double shorter = std::min(size.width, size.height);
    return shorter <= size.width / 4 ? size.width / 4 : shorter;
}

constexpr double kBandFactor = 1.6;
constexpr double kFitShare = 0.9;

} // namespace

Watermark::Placement resolvedPlacement(const Watermark& watermark, bool hasBackdrop)
{
    if (!hasBackdrop)
        return Watermark::Placement::picture;
    if (watermark.placement != Watermark::Placement::automatic)
        return watermark.placement;
    return watermark.style == Watermark::Style::corner ? Watermark::Placement::canvas
                                                       : Watermark::Placement::picture;
}

double fontPixels(const Watermark& watermark, Size picture, double scale)
{
    const double size = watermark.size <= 1 ? 1 : std::min(watermark.size, 8.0);
    const double pixels = reference(picture) * size / 100;
    const double minimum = scale > 1 ? 10 * scale : 10;
    return pixels <= minimum ? minimum : pixels;
}

double marginPixels(const Watermark& watermark, Size picture, double scale)
{
    if (watermark.margin <= 0)
        return 0;
    const double pixels = reference(picture) * std::min(watermark.margin, 10.0) / 100;
    const double minimum = 4 * std::max(scale, 1.0);
    return pixels <= minimum ? minimum : pixels;
}

double fitting(Size block, Size in)
{
    if (!(block.width > 0) || !(block.height > 0))
        return 1;
    return std::min({1.0, kFitShare * in.width / block.width, kFitShare * in.height / block.height});
}

Rect cornerFrame(Size block, const Rect& in, Watermark::Position position, double margin,
                 const std::optional<Rect>& picture, Vector offset)
{
    const double bw = block.width, bh = block.height;
    const int column = Watermark::column(position);
    const int row = Watermark::row(position);

    double x = column == 0 ? in.minX() + margin : column == 1 ? midX(in) - bw / 2 : maxX(in) - margin - bw;
    double y = row == 0 ? in.minY() + margin : row == 1 ? midY(in) - bh / 2 : maxY(in) - margin - bh;

    // On a background, a top or bottom mark moves into the band beside the
    // picture when the band is wide enough, aligned with the picture.
    if (picture && row != 1) {
        const double band = row == 0 ? picture->minY() - in.minY() : maxY(in) - maxY(*picture);
        if (band >= kBandFactor * bh) {
            const double start = row == 0 ? in.minY() : maxY(*picture);
            y = start + (band - bh) / 2;
            x = column == 0 ? picture->minX() : column == 1 ? midX(*picture) - bw / 2 : maxX(*picture) - bw;
        }
    }

    x += offset.dx * in.width();
    y += offset.dy * in.height();

    x = std::max(x, in.minX());
    x = std::min(x, std::max(in.minX(), maxX(in) - bw));
    y = std::max(y, in.minY());
    y = std::min(y, std::max(in.minY(), maxY(in) - bh));
    return makeRect(x, y, bw, bh);
}

std::pair<Watermark::Position, Vector> nearest(const Rect& to, Size block, const Rect& in, double margin,
                                               const std::optional<Rect>& picture, double snap)
{
    // Measured like every other use of the area: its standardised size.
    if (in.width() <= 0 || in.height() <= 0)
        return {Watermark::Position::bottomRight, {}};

    Watermark::Position best = Watermark::Position::topLeft;
    Rect bestFrame;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int raw = 0; raw <= 8; ++raw) {
        const auto position = static_cast<Watermark::Position>(raw);
        const Rect frame = cornerFrame(block, in, position, margin, picture, {});
        const double distance = std::hypot(midX(frame) - midX(to), midY(frame) - midY(to));
        if (distance < bestDistance) {
            best = position;
            bestFrame = frame;
            bestDistance = distance;
        }
    }
    Vector offset{(to.minX() - bestFrame.minX()) / in.width(), (to.minY() - bestFrame.minY()) / in.height()};
    if (std::abs(offset.dx) < snap && std::abs(offset.dy) < snap)
        offset = {};
    return {best, offset};
}

TileSteps tileSteps(const Watermark& watermark, Size block)
{
    const double unit = std::max(block.height, 1.0);
    const double density = std::clamp(watermark.density, 0.0, 1.0);
    const double spacing = std::clamp(watermark.spacing, 0.0, 1.0);
    return {block.width + (5.5 - 4.5 * density) * unit, block.height + (1 + 4 * spacing) * unit};
}

std::vector<Point> tileCenters(const Watermark& watermark, Size block, Size in, Vector offset)
{
    const double bw = block.width, bh = block.height, W = in.width, H = in.height;
    if (!(bw > 0) || !(bh > 0) || !(W > 0) || !(H > 0))
        return {};
    auto [across, down] = tileSteps(watermark, block);

    const double degrees = watermark.angle <= -90 ? -90 : std::min(watermark.angle, 90.0);
    const double radians = degrees * M_PI / 180;
    const double c = std::cos(radians), s = std::sin(radians);
    const auto toPattern = [&](double x, double y) { return Point{x * c + y * s, -x * s + y * c}; };

    double uMin = std::numeric_limits<double>::infinity(), uMax = -uMin, vMin = uMin, vMax = -uMin;
    for (const Point corner : {Point{0, 0}, Point{W, 0}, Point{0, H}, Point{W, H}}) {
        const Point p = toPattern(corner.x, corner.y);
        uMin = std::min(uMin, p.x);
        uMax = std::max(uMax, p.x);
        vMin = std::min(vMin, p.y);
        vMax = std::max(vMax, p.y);
    }
    const double hd = std::sqrt(bw * bw + bh * bh) / 2;
    const double U0 = uMin - hd, U1 = uMax + hd, V0 = vMin - hd, V1 = vMax + hd;

    // Too many marks: spread the whole pattern out evenly rather than cut it off.
    const double estimate = ((U1 - U0) / across) * ((V1 - V0) / down);
    if (estimate > maxTiles) {
        const double spread = std::sqrt(estimate / maxTiles);
        across *= spread;
        down *= spread;
    }

    const Point shift = toPattern(offset.dx * W, offset.dy * H);
    std::vector<Point> centres;
    const long long firstRow = static_cast<long long>(std::floor((V0 - shift.y) / down)) - 1;
    const long long lastRow = static_cast<long long>(std::ceil((V1 - shift.y) / down)) + 1;
    for (long long r = firstRow; r <= lastRow; ++r) {
        const double v = r * down + shift.y;
        const double rowShift = shift.x + (r % 2 != 0 ? across / 2 : 0);
        const long long firstColumn = static_cast<long long>(std::floor((U0 - rowShift) / across)) - 1;
        const long long lastColumn = static_cast<long long>(std::ceil((U1 - rowShift) / across)) + 1;
        for (long long q = firstColumn; q <= lastColumn; ++q) {
            const double u = q * across + rowShift;
            const Point centre{u * c - v * s, u * s + v * c};
            if (centre.x >= -hd && centre.x < W + hd && centre.y >= -hd && centre.y < H + hd)
                centres.push_back(centre);
        }
    }
    return centres;
}

} // namespace quillmere::WatermarkGeometry
