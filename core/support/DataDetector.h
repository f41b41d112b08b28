#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Finds web links, e-mail addresses, phone numbers, postal addresses and, when
// asked, dates in a short text, in the order they occur. Matches never overlap.
//
// Postal addresses are found by a heuristic, not a gazetteer: a US street
// line ("1 Infinite Loop") followed by "City, ST 12345", or a German-style
// street with house number ("Hauptstraße 5") followed by a postcode and a
// town ("10115 Berlin"); the parts may be split by commas or line breaks.
namespace quillmere::detect {

inline constexpr std::size_t maxScannedBytes = 64 * 1024;

enum class Kind { link, phoneNumber, address, date };

// What to look for beyond links, phone numbers and addresses.
struct Kinds {
    bool dates = false;
};

struct Match {
    Kind kind = Kind::link;
    std::size_t offset = 0; // bytes into the text
    std::size_t length = 0;
    // A link's URL ("http://" added to a bare domain, "mailto:" to an e-mail
    // address); a phone number as written; an address's or a date's matched text.
    std::string value;
    bool operator==(const Match&) const = default;
};

// `region` is the two-letter region that numbers without a country code
// are read in. Meant for short texts: longer than `maxScannedBytes`, or not
// valid UTF-8, gives no matches.
std::vector<Match> matches(std::string_view text, std::string_view region = "US", Kinds kinds = {});

} // namespace quillmere::detect
