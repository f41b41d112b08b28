#include "core/capture/StepPictureScaling.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quillmere::steppicture {

namespace {

// Source ranges [start[i], start[i + 1]) covered by each of `target` pixels; never empty.
std::vector<int> spans(int source, int target) {
    std::vector<int> start(std::size_t(target) + 1);
    for (int i = 0; i <= target; ++i)
        start[std::size_t(i)] = int(std::int64_t(i) * source / target);
    for (int i = 0; i < target; ++i)
        start[std::size_t(i + 1)] = std::max(start[std::size_t(i + 1)], start[std::size_t(i)] + 1);
    return start;
}

} // namespace

Bitmap scaledDown(const Bitmap& picture, int width, int height) {
    if (picture.width == width && picture.height == height)
        return picture;
    Bitmap result(width, height);
    if (picture.empty() || result.empty())
        return result;
    const auto columns = spans(picture.width, width);
    const auto rows = spans(picture.height, height);
    std::vector<std::uint32_t> sums(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const int fromRow = rows[std::size_t(y)], toRow = std::min(rows[std::size_t(y) + 1], picture.height);
        for (int sy = fromRow; sy < toRow; ++sy) {
            const std::uint8_t* source = picture.row(sy);
            for (int x = 0; x < width; ++x) {
                const int toColumn = std::min(columns[std::size_t(x) + 1], picture.width);
                for (int sx = columns[std::size_t(x)]; sx < toColumn; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sums[std::size_t(x) * 4 + std::size_t(c)] += source[sx * 4 + c];
            }
        }
        std::uint8_t* out = result.row(y);
        for (int x = 0; x < width; ++x) {
            const int toColumn = std::min(columns[std::size_t(x) + 1], picture.width);
            const std::uint32_t count = std::uint32_t((toRow - fromRow) * (toColumn - columns[std::size_t(x)]));
            for (int c = 0; c < 4; ++c)
                out[x * 4 + c] = std::uint8_t((sums[std::size_t(x) * 4 + std::size_t(c)] + count / 2) / count);
        }
    }
    return result;
}

void drawOver(const Bitmap& picture, int x, int y, Bitmap& target) {
    for (int row = 0; row < picture.height; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= target.height)
            continue;
        for (int column = 0; column < picture.width; ++column) {
            const int tx = x + column;
            if (tx < 0 || tx >= target.width)
                continue;
            const Rgba source = picture.at(column, row);
            if (source.a == 255) {
                target.set(tx, ty, source);
                continue;
            }
            const Rgba under = target.at(tx, ty);
            const auto blend = [&](std::uint8_t top, std::uint8_t bottom) {
                return std::uint8_t((top * source.a + bottom * (255 - source.a) + 127) / 255);
            };
            const std::uint8_t alpha = std::uint8_t(source.a + (under.a * (255 - source.a) + 127) / 255);
            target.set(tx, ty, {blend(source.r, under.r), blend(source.g, under.g), blend(source.b, under.b), alpha});
        }
    }
}

} // namespace quillmere::steppicture
