#pragma once

#include <string>
#include <string_view>

// Full Unicode case mapping, the same in every user locale ("ß" upper-cases
// to "SS"). Invalid UTF-8 comes back with U+FFFD in its place.
namespace quillmere::text {

std::string uppercased(std::string_view text);
std::string lowercased(std::string_view text);

} // namespace quillmere::text
