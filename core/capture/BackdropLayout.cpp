#include "core/capture/BackdropLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quillmere {

BackdropLayout BackdropLayout::of(const Backdrop& backdrop, Size imageSize, double scale)
{
    const double s = scale > 1 ? scale : 1;
    const double padding = std::clamp(backdrop.padding, 0.0, 200.0);
    const double margin = std::round(padding * s);

    double width = imageSize.width + 2 * margin;
    double height = imageSize.height + 2 * margin;
    if (const auto ratio = Backdrop::ratio(backdrop.aspect)) {
        if (width / height < *ratio)
            width = std::round(*ratio * height);
        else
            height = std::round(width / *ratio);
    }

    const double dx = width - imageSize.width;
    const double dy = height - imageSize.height;
    const double narrowest = std::min({margin, dx / 2, dy / 2});
    const double strength = std::clamp(backdrop.shadow, 0.0, 1.0);
    const double blur = std::max(0.0, std::min(0.8 * narrowest, 36 * strength * s));

    BackdropLayout layout;
    layout.canvas = {width, height};
    layout.image = Rect{{std::round(dx / 2), std::round(dy / 2)}, imageSize};
    layout.cornerRadius = std::min(std::min(imageSize.width, imageSize.height) / 2,
                                   std::max(backdrop.cornerRadius, 0.0) * s);
    layout.shadowBlur = blur;
    layout.shadowOffset = std::max(0.0, 0.35 * blur);
    return layout;
}

namespace BackdropColors {

namespace {

constexpr int kSample = 48;

std::uint8_t premultiplied(std::uint8_t c, std::uint8_t a)
{
    return static_cast<std::uint8_t>((c * a + 127) / 255);
}

} // namespace

std::uint32_t dominantColor(const Bitmap& in)
{
    if (in.empty())
        return kFallback;
    struct Bin {
        long count = 0, r = 0, g = 0, b = 0;
    };
    std::array<Bin, 512> bins{};
    // Nearest-neighbour scaling to 48 × 48: each sample takes one source pixel.
    for (int y = 0; y < kSample; ++y) {
        const int sy = std::min(in.height - 1, static_cast<int>((y + 0.5) * in.height / kSample));
        for (int x = 0; x < kSample; ++x) {
            const int sx = std::min(in.width - 1, static_cast<int>((x + 0.5) * in.width / kSample));
            const Rgba p = in.at(sx, sy);
            if (p.a < 128)
                continue;
            // Through a premultiplied 8-bit bitmap and back.
            const auto channel = [&](std::uint8_t c) { return std::min(255, premultiplied(c, p.a) * 255 / p.a); };
            const int r = channel(p.r), g = channel(p.g), b = channel(p.b);
            Bin& bin = bins[static_cast<std::size_t>((r >> 5) * 64 + (g >> 5) * 8 + (b >> 5))];
            ++bin.count;
            bin.r += r;
            bin.g += g;
            bin.b += b;
        }
    }
    const auto fullest = std::max_element(bins.begin(), bins.end(),
                                          [](const Bin& a, const Bin& b) { return a.count < b.count; });
    if (fullest->count == 0)
        return kFallback;
    return static_cast<std::uint32_t>(fullest->r / fullest->count) << 16
           | static_cast<std::uint32_t>(fullest->g / fullest->count) << 8
           | static_cast<std::uint32_t>(fullest->b / fullest->count);
}

Backdrop::Gradient gradient(std::uint32_t matching)
{
    const std::uint32_t half = (matching >> 1) & 0x7F7F7F;
    return Backdrop::Gradient{"", {half + 0x808080, half}, 45};
}

std::pair<Point, Point> gradientLine(double angle, Size in)
{
    const double theta = angle * M_PI / 180;
    const double c = std::cos(theta), s = std::sin(theta);
    const double half = (std::abs(in.width * c) + std::abs(in.height * s)) / 2;
    const Point centre{in.width / 2, in.height / 2};
    return {{centre.x - half * c, centre.y - half * s}, {centre.x + half * c, centre.y + half * s}};
}

} // namespace BackdropColors

} // namespace quillmere
