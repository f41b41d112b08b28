#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Row fingerprints and the matching of two frames of a scrolling capture.
// Pure functions; safe on any thread.
namespace quillmere::ScrollStitch {

// How far the content moved between an older frame A and a newer frame B of
// equal height, with the still header and footer rows found on the way.
struct Match {
    int shift = 0;       // rows the content moved up (B's top lies this far below A's)
    int top = 0;         // leading rows equal in both frames
    int bottom = 0;      // trailing rows equal in both frames
    int fixedTop = 0;    // `top` without plain rows at its lower end
    int fixedBottom = 0; // `bottom` without plain rows at its upper end

    Match() = default;
    Match(int shift, int top, int bottom, std::optional<int> fixedTop = std::nullopt,
          std::optional<int> fixedBottom = std::nullopt)
        : shift(shift), top(top), bottom(bottom), fixedTop(fixedTop.value_or(top)),
          fixedBottom(fixedBottom.value_or(bottom)) {}

    friend bool operator==(const Match&, const Match&) = default;
};

inline constexpr int profileBins = 64;

// Buffers are RGBA8 (alpha unread), `height` rows of `bytesPerRow` bytes.
// The rightmost `ignoringRight` columns (a scroll bar) are left out.
std::vector<std::uint64_t> rowPrints(std::span<const std::uint8_t> rgba, int width, int height,
                                     std::size_t bytesPerRow, int ignoringRight);
std::vector<std::uint8_t> rowProfiles(std::span<const std::uint8_t> rgba, int width, int height,
                                      std::size_t bytesPerRow, int ignoringRight);

// Both of the above from one read of the pixels; equal to calling each.
struct RowSignatures {
    std::vector<std::uint64_t> prints;
    std::vector<std::uint8_t> profiles;
};
RowSignatures rowPrintsAndProfiles(std::span<const std::uint8_t> rgba, int width, int height,
                                   std::size_t bytesPerRow, int ignoringRight);

bool looksStill(std::span<const std::uint64_t> printsA, std::span<const std::uint64_t> printsB,
                std::span<const std::uint8_t> profilesA, std::span<const std::uint8_t> profilesB,
                double tolerance);

// Exact matching by votes of equal row prints.
std::optional<Match> match(std::span<const std::uint64_t> printsA, std::span<const std::uint64_t> printsB,
                           int minOverlap, double threshold);

// Matching by brightness profiles, for rows whose prints changed (anti-aliasing, fades).
std::optional<Match> looseMatch(std::span<const std::uint64_t> printsA, std::span<const std::uint64_t> printsB,
                                std::span<const std::uint8_t> profilesA, std::span<const std::uint8_t> profilesB,
                                double minOverlapShare, double tolerance);

} // namespace quillmere::ScrollStitch
