#include "core/capture/TextPatch.h"

#include "core/capture/TextGraphemes.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include <unicode/normalizer2.h>

namespace quillmere::TextPatch {
namespace {

constexpr int kFlatLimit = 3 * 24 * 24;
constexpr long kDarkLimit = 128001;

struct CoarseBin {
    long count = 0;
    long r = 0;
    long g = 0;
    long b = 0;
};

std::string canonical(const std::string& character)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return character;
    std::string out;
    icu::StringByteSink<std::string> sink(&out);
    nfc->normalizeUTF8(0, character, sink, nullptr, status);
    return U_SUCCESS(status) ? out : character;
}

} // namespace

std::optional<Colors> colors(std::span<const uint8_t> rgba, int width, int height, int bytesPerRow)
{
    // Rows narrower than a row of pixels would overlap or run backwards.
    if (width < 1 || height < 1 || bytesPerRow < 4 * static_cast<long long>(width))
        return std::nullopt;
    const auto needed = static_cast<unsigned long long>(height - 1) * static_cast<unsigned long long>(bytesPerRow)
        + 4ULL * static_cast<unsigned long long>(width);
    if (rgba.size() < needed)
        return std::nullopt;

    auto pixel = [&](int x, int y) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(bytesPerRow)
            + 4 * static_cast<std::size_t>(x);
        return RGB{rgba[at], rgba[at + 1], rgba[at + 2]};
    };

    std::unordered_map<uint32_t, long> exact;
    std::vector<CoarseBin> coarse(4096);
    long sampled = 0;
    auto sample = [&](RGB p) {
        ++sampled;
        ++exact[static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b];
        CoarseBin& bin = coarse[static_cast<std::size_t>((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4))];
        ++bin.count;
        bin.r += p.r;
        bin.g += p.g;
        bin.b += p.b;
    };
    for (int x = 0; x < width; ++x) {
        sample(pixel(x, 0));
        if (height >= 2)
            sample(pixel(x, height - 1));
    }
    for (int y = 1; y < height - 1; ++y) {
        sample(pixel(0, y));
        if (width >= 2)
            sample(pixel(width - 1, y));
    }

    const auto commonest = std::max_element(exact.begin(), exact.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    RGB background;
    if (4 * commonest->second >= sampled) {
        background = {static_cast<uint8_t>(commonest->first >> 16), static_cast<uint8_t>(commonest->first >> 8),
                      static_cast<uint8_t>(commonest->first)};
    } else {
        const CoarseBin& bin = *std::max_element(coarse.begin(), coarse.end(),
                                                 [](const auto& a, const auto& b) { return a.count < b.count; });
        background = {static_cast<uint8_t>(bin.r / bin.count), static_cast<uint8_t>(bin.g / bin.count),
                      static_cast<uint8_t>(bin.b / bin.count)};
    }

    auto distance = [&](RGB p) {
        const int dr = p.r - background.r;
        const int dg = p.g - background.g;
        const int db = p.b - background.b;
        return dr * dr + dg * dg + db * db;
    };
    int largest = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            largest = std::max(largest, distance(pixel(x, y)));

    if (largest <= kFlatLimit) {
        const long luma = 299L * background.r + 587L * background.g + 114L * background.b;
        const RGB ink = luma < kDarkLimit ? RGB{255, 255, 255} : RGB{0, 0, 0};
        return Colors{background, ink};
    }

    const int threshold = 49 * largest / 100;
    long count = 0;
    long r = 0;
    long g = 0;
    long b = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const RGB p = pixel(x, y);
            if (distance(p) >= threshold) {
                ++count;
                r += p.r;
                g += p.g;
                b += p.b;
            }
        }
    return Colors{background,
                  {static_cast<uint8_t>(r / count), static_cast<uint8_t>(g / count), static_cast<uint8_t>(b / count)}};
}

Unchanged unchanged(std::string_view from, std::string_view to)
{
    std::vector<std::string> old = graphemeClusters(from);
    std::vector<std::string> now = graphemeClusters(to);
    for (auto& c : old)
        c = canonical(c);
    for (auto& c : now)
        c = canonical(c);

    Unchanged result;
    while (result.prefix < old.size() && result.prefix < now.size() && old[result.prefix] == now[result.prefix])
        ++result.prefix;
    if (result.prefix < old.size()) {
        const std::size_t limit = std::min(old.size(), now.size()) - result.prefix;
        while (result.suffix < limit && old[old.size() - 1 - result.suffix] == now[now.size() - 1 - result.suffix])
            ++result.suffix;
    }
    return result;
}

double fontSize(double lineWidth, double lineHeight, double measuredWidth, double referenceSize)
{
    const double h = 0.82 * lineHeight;
    if (!(measuredWidth > 0) || !(lineWidth > 0))
        return std::max(h, 1.0);
    double fit = lineWidth * referenceSize / measuredWidth;
    fit = std::max(fit, 0.7 * h);
    fit = std::min(fit, 1.25 * h);
    return std::max(fit, 1.0);
}

} // namespace quillmere::TextPatch
