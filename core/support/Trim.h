#pragma once

#include <string_view>

// Trimming with the platform's two character sets, on UTF-8 text.
namespace quillmere::trim {

// Unicode space separators and the tab; line breaks stay.
std::string_view whitespace(std::string_view text);

// All Unicode white space, line breaks included.
std::string_view whitespaceAndNewlines(std::string_view text);

} // namespace quillmere::trim
