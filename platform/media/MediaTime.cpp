#include "platform/media/MediaTime.h"

#include <cmath>
#include <numeric>

namespace quillmere::media {
namespace {

std::int64_t rescale(std::int64_t value, std::int64_t from, std::int64_t to)
{
    // Rounded half away from zero; 128-bit so long recordings cannot overflow.
    const __int128 scaled = static_cast<__int128>(value) * to;
    const __int128 half = from / 2;
    return static_cast<std::int64_t>(scaled >= 0 ? (scaled + half) / from : (scaled - half) / from);
}

std::int32_t commonScale(std::int32_t a, std::int32_t b)
{
    const std::int64_t l = std::lcm<std::int64_t>(a, b);
    return l <= 1'000'000'000 ? static_cast<std::int32_t>(l) : std::max(a, b);
}

} // namespace

MediaTime MediaTime::seconds(double s, std::int32_t timescale)
{
    return {static_cast<std::int64_t>(std::llround(s * timescale)), timescale};
}

MediaTime MediaTime::in(std::int32_t scale) const
{
    return {rescale(value, timescale, scale), scale};
}

MediaTime operator+(MediaTime a, MediaTime b)
{
    const std::int32_t scale = commonScale(a.timescale, b.timescale);
    return {a.in(scale).value + b.in(scale).value, scale};
}

MediaTime operator-(MediaTime a, MediaTime b)
{
    const std::int32_t scale = commonScale(a.timescale, b.timescale);
    return {a.in(scale).value - b.in(scale).value, scale};
}

std::strong_ordering operator<=>(MediaTime a, MediaTime b)
{
    const __int128 left = static_cast<__int128>(a.value) * b.timescale;
    const __int128 right = static_cast<__int128>(b.value) * a.timescale;
    return left <=> right;
}

} // namespace quillmere::media
