#pragma once

#include "core/support/Sqlite.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The LIKE conditions over the folded search body, one per search word, and
// their escaped patterns.
struct ClipSearchWords {
    std::vector<std::string> patterns;
    std::vector<std::string> conditions;

    explicit ClipSearchWords(std::string_view search);
    // Words already folded and split as `ClipRules::searchWords` does.
    explicit ClipSearchWords(const std::vector<std::string>& words);

    bool empty() const { return patterns.empty(); }
    std::string_view join() const { return empty() ? std::string_view{} : "JOIN clip_fts f ON f.rowid = c.id"; }
    // The conditions joined with " AND ", on `body` in place of f.body.
    std::string all(std::string_view body) const;
    void bind(sqlite::Statement& statement, int firstIndex) const;
};

} // namespace quillmere
