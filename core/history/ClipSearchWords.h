#pragma once

#include "core/support/Sqlite.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The LIKE conditions over the folded search body, one per search word, and
// their escaped patterns; a word with LIKE's special characters also gets a
// condition only the search table answers, which finds its candidates.
struct ClipSearchWords {
    std::vector<std::string> patterns;
    std::vector<std::string> conditions;
    std::vector<bool> indexOnly; // per condition: a MATCH on the search table

    explicit ClipSearchWords(std::string_view search);
    // Words already folded and split as `ClipRules::searchWords` does.
    explicit ClipSearchWords(const std::vector<std::string>& words);

    bool empty() const { return patterns.empty(); }
    std::string_view join() const { return empty() ? std::string_view{} : "JOIN clip_fts f ON f.rowid = c.id"; }
    // Every condition, joined with " AND ", on the search table `f`.
    std::string indexed() const;
    // The conditions that hold for the body text itself (all but the
    // index-only ones), joined with " AND ", on `body` in place of f.body.
    std::string all(std::string_view body) const;
    // Binds the patterns of `indexed()`; answers the next free index.
    int bind(sqlite::Statement& statement, int firstIndex) const;
    // Binds the patterns of `all()`; answers the next free index.
    int bindChecks(sqlite::Statement& statement, int firstIndex) const;
};

} // namespace quillmere
