#pragma once

#include "core/capture/ScrollStitch.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quillmere {

// The row prints of the last frames with their canvas positions, so that a
// frame that no longer fits the previous one can be placed against older ones.
class ScrollTrail {
public:
    struct Entry {
        std::vector<std::uint64_t> prints;
        int offset = 0; // canvas position of the frame's top row
    };

    struct Located {
        ScrollStitch::Match match;
        int origin = 0; // the matched entry's offset; the frame's top is origin + shift
    };

    explicit ScrollTrail(int limit);

    void append(std::vector<std::uint64_t> prints, int offset);

    // Where a frame with these prints belongs, given the canvas's bar sizes;
    // nothing when it fits nowhere or in two places.
    std::optional<Located> locate(const std::vector<std::uint64_t>& prints, int top, int bottom) const;

    const std::vector<Entry>& entries() const { return entries_; }
    int limit() const { return limit_; }

private:
    bool verified(const std::vector<std::uint64_t>& prints, int position, int top, int bottom) const;

    std::vector<Entry> entries_; // oldest first
    int limit_;
};

} // namespace quillmere
