#pragma once

#include "core/history/ShortWordIndex.h"

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace quillmere {

// A short-word index and what keeps it up with its history. A history gains
// bodies only through new clips and recognised text. A new clip is used the
// moment it is added, and takes an id above the largest, or the id of the
// newest clips deleted just before: so the newest use the index has seen,
// the creation times of the largest ids, and the pictures whose recognised
// text had not come yet find every body added since (unless the clock went
// back while more than `trackedIds` of the newest clips were deleted).
struct ShortWordSearch {
    static constexpr std::size_t trackedIds = 64;

    explicit ShortWordSearch(std::size_t commonAt) : index(commonAt) {}

    ShortWordIndex index;
    double usedMark = -std::numeric_limits<double>::infinity();
    // The largest ids and when their clips were made.
    std::map<std::int64_t, double> newest;
    std::vector<std::int64_t> awaitingText;
    // The state of the connection it was last brought up to date on; none
    // yet for an index made on another connection.
    std::int64_t dataVersion = -1;
    std::int64_t changes = -1;
};

} // namespace quillmere
