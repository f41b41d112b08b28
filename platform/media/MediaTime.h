#pragma once

#include <compare>
#include <cstdint>

namespace quillmere::media {

// A moment on a media time line as a rational number of seconds. Two times
// of different scales compare by value, never through floating point.
struct MediaTime {
    std::int64_t value = 0;
    std::int32_t timescale = 1;

    static MediaTime seconds(double s, std::int32_t timescale = 1'000'000);
    static constexpr MediaTime zero() { return {0, 1}; }

    double seconds() const { return static_cast<double>(value) / timescale; }
    // The same moment in another scale, rounded to the nearest tick.
    MediaTime in(std::int32_t scale) const;

    friend MediaTime operator+(MediaTime a, MediaTime b);
    friend MediaTime operator-(MediaTime a, MediaTime b);
    friend std::strong_ordering operator<=>(MediaTime a, MediaTime b);
    friend bool operator==(MediaTime a, MediaTime b) { return (a <=> b) == 0; }
};

} // namespace quillmere::media
