#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Character classes and trimming, with the two senses of white space side by
// side; pick the one the rule names:
// - Unicode White_Space (`...UnicodeWhiteSpace`): every space and line break.
// - The desktop platform's sets: "whitespace" is only the space separators
//   and the tab; "newline" is the line breaks; trimming may take either set
//   or both.
// Bytes that are not valid UTF-8 belong to no class, so they are never trimmed
// away (chars::trimmed is the variant that replaces them first).
namespace quillmere::charset {

// Unicode White_Space: spaces, tab and line breaks alike.
bool isUnicodeWhiteSpace(char32_t c);
// Space separators (Zs) and the tab.
bool isWhitespace(char32_t c);
// U+000A to U+000D, U+0085, U+2028 and U+2029.
bool isNewline(char32_t c);
// Every separator (Z*), the tab and the newline characters.
bool isWhitespaceOrNewline(char32_t c);

// Control characters (Cc) only.
bool isControlCode(char32_t c);
// Control and format characters (Cc, Cf).
bool isControlOrFormat(char32_t c);

std::string_view trimUnicodeWhiteSpace(std::string_view text);
std::string_view trimWhitespace(std::string_view text);
std::string_view trimWhitespaceAndNewlines(std::string_view text);

bool containsUnicodeWhiteSpace(std::string_view text);
bool containsWhitespaceOrNewline(std::string_view text);

// The pieces between runs of Unicode white space, in order, none empty.
std::vector<std::string> splitAtUnicodeWhiteSpace(std::string_view text);

// The text split at every newline character, a CR LF pair counting as one
// break; empty lines kept.
std::vector<std::string_view> lines(std::string_view text);
// The same lines one by one, until `visit` answers false.
void forEachLine(std::string_view text, const std::function<bool(std::string_view line)>& visit);

} // namespace quillmere::charset
