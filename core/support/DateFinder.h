#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Finds calendar dates written out in a short text, in the order they occur:
// numbers ("2024-05-12", "12.05.2024", "5/12/24"), English and German month
// names, capitalised as they are written ("May 12, 2024", "12th of May",
// "12. Mai 2024", "March 2025"), each optionally after its weekday ("Monday,
// May 12"), and Chinese and Japanese dates ("2024年5月12日", "5月12日"). A day
// must exist in its month: "31.04.2024" and "February 30" are no dates.
// Times of day are not looked for.
namespace quillmere::detect {

struct DateMatch {
    std::size_t offset = 0; // bytes into the text
    std::size_t length = 0;
    bool operator==(const DateMatch&) const = default;
};

std::vector<DateMatch> dates(std::string_view text);

} // namespace quillmere::detect
