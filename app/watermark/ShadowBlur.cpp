#include "app/watermark/ShadowBlur.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quillmere::ShadowBlur {

namespace {

// Widths of three boxes whose passes together approximate the Gaussian.
std::array<int, 3> boxWidths(double sigma)
{
    constexpr int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const int lowerCount = static_cast<int>(
        std::lround((12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4)));
    std::array<int, 3> widths{};
    for (int i = 0; i < n; ++i)
        widths[static_cast<std::size_t>(i)] = i < lowerCount ? lower : upper;
    return widths;
}

// One box pass over `count` samples from a row of them into `target`,
// whose samples lie `stride` apart.
void boxPass(const std::uint8_t* source, std::uint8_t* target, int count, std::ptrdiff_t stride, int radius)
{
    const int width = 2 * radius + 1;
    const auto at = [&](int i) -> int { return i < 0 || i >= count ? 0 : source[i]; };
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += at(i);
    for (int i = 0; i < count; ++i) {
        target[i * stride] = static_cast<std::uint8_t>((sum + width / 2) / width);
        sum += at(i + radius + 1) - at(i - radius);
    }
}

} // namespace

int reach(double sigma)
{
    return sigma <= 0 ? 0 : static_cast<int>(std::ceil(3 * sigma)) + 1;
}

void blurAlpha(QImage& mask, double sigma)
{
    if (mask.isNull() || mask.format() != QImage::Format_Alpha8 || !(sigma > 0))
        return;
    const int width = mask.width(), height = mask.height();
    const std::ptrdiff_t line = mask.bytesPerLine();
    std::uint8_t* pixels = mask.bits();
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(std::max(width, height)));
    for (const int box : boxWidths(sigma)) {
        const int radius = (box - 1) / 2;
        if (radius <= 0)
            continue;
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = pixels + y * line;
            std::copy(row, row + width, scratch.begin());
            boxPass(scratch.data(), row, width, 1, radius);
        }
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y)
                scratch[static_cast<std::size_t>(y)] = pixels[y * line + x];
            boxPass(scratch.data(), pixels + x, height, line, radius);
        }
    }
}

} // namespace quillmere::ShadowBlur
