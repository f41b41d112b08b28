#pragma once

#include "core/history/Snippet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// Follows what is typed and reports the snippet whose abbreviation was just
// completed at a word boundary.
class SnippetMatcher {
public:
    explicit SnippetMatcher(const std::vector<Snippet>& snippets = {});

    // Feeds the characters of one key press; the completed snippet or nothing.
    std::optional<Snippet> type(std::string_view characters);
    void reset();

    const std::string& typed() const { return typed_; }

private:
    struct Candidate {
        Snippet snippet;
        std::size_t length;         // characters of the abbreviation
        std::string normalized;     // the abbreviation in NFC
    };

    std::optional<Snippet> match() const;

    std::string typed_;
    bool clipped_ = false;
    std::vector<Candidate> snippets_;
    std::size_t longest_ = 0;
};

} // namespace quillmere
