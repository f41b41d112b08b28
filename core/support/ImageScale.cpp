#include "core/support/ImageScale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quillmere::image {

Bitmap scaledToFit(const Bitmap& source, int maxSide)
{
    const int longer = std::max(source.width, source.height);
    if (source.empty() || maxSide <= 0 || longer <= maxSide)
        return source;
    const double scale = static_cast<double>(maxSide) / longer;
    const int width = std::max(1, static_cast<int>(std::lround(source.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(source.height * scale)));

    // Source span [begin, end) of each target column and row.
    const auto spans = [](int from, int to) {
        std::vector<std::pair<int, int>> out(static_cast<std::size_t>(to));
        for (int i = 0; i < to; ++i) {
            const int begin = static_cast<int>(static_cast<long long>(i) * from / to);
            const int end = std::max(begin + 1, static_cast<int>(static_cast<long long>(i + 1) * from / to));
            out[static_cast<std::size_t>(i)] = {begin, end};
        }
        return out;
    };
    const auto columns = spans(source.width, width);
    const auto rows = spans(source.height, height);

    Bitmap target(width, height);
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const auto [rowBegin, rowEnd] = rows[static_cast<std::size_t>(y)];
        for (int sy = rowBegin; sy < rowEnd; ++sy) {
            const auto* src = source.row(sy);
            for (int x = 0; x < width; ++x) {
                const auto [colBegin, colEnd] = columns[static_cast<std::size_t>(x)];
                auto* sum = &sums[static_cast<std::size_t>(x) * 4];
                for (int sx = colBegin; sx < colEnd; ++sx) {
                    const auto* p = src + static_cast<std::size_t>(sx) * 4;
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    sum[3] += p[3];
                }
            }
        }
        auto* out = target.row(y);
        for (int x = 0; x < width; ++x) {
            const auto [colBegin, colEnd] = columns[static_cast<std::size_t>(x)];
            const auto count = static_cast<std::uint64_t>(colEnd - colBegin) * static_cast<std::uint64_t>(rowEnd - rowBegin);
            for (int c = 0; c < 4; ++c)
                out[x * 4 + c] = static_cast<std::uint8_t>((sums[static_cast<std::size_t>(x) * 4 + c] + count / 2) / count);
        }
    }
    return target;
}

} // namespace quillmere::image
