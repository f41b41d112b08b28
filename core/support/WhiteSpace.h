#pragma once

#include <string>
#include <string_view>
#include <vector>

// White space here is every code point with the Unicode White_Space
// property, line breaks included. Invalid UTF-8 bytes count as non-space.
namespace quillmere::text {

bool isWhiteSpace(char32_t codePoint);

// The text without white space at either end.
std::string_view trimWhiteSpace(std::string_view text);

bool containsWhiteSpace(std::string_view text);

// The pieces between runs of white space, in order, none empty.
std::vector<std::string> splitAtWhiteSpace(std::string_view text);

} // namespace quillmere::text
