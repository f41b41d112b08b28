#pragma once

#include <string>
#include <string_view>

// Character sets and trimming in the desktop platform's sense. Bytes that
// are not valid UTF-8 belong to no class, so they are never trimmed away.
namespace quillmere::charset {

// Space separators (Zs) and the tab.
bool isWhitespace(char32_t c);
// U+000A to U+000D, U+0085, U+2028 and U+2029.
bool isNewline(char32_t c);
// Every separator (Z*), the tab and the newline characters.
bool isWhitespaceOrNewline(char32_t c);
// Control and format characters (Cc, Cf).
bool isControl(char32_t c);

std::string_view trimWhitespace(std::string_view text);
std::string_view trimWhitespaceAndNewlines(std::string_view text);

bool containsWhitespaceOrNewline(std::string_view text);

} // namespace quillmere::charset
