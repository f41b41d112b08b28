#pragma once

#include <string_view>
#include <vector>

namespace quillmere::utf8 {

// The text cut into user-perceived characters (extended grapheme clusters),
// as views into it. The pieces cover every byte in order, so they join back
// to the text exactly; each byte of an invalid sequence stands alone.
std::vector<std::string_view> graphemes(std::string_view text);

// The first `count` of them (all when there are fewer); the breaking stops
// there, only a quick check of the bytes runs on.
std::vector<std::string_view> leadingGraphemes(std::string_view text, std::size_t count);

// How many there are, without keeping them.
std::size_t countGraphemes(std::string_view text);

// Whether the text has more than `limit` user-perceived characters; stops
// counting once it knows, so it is cheap on huge texts.
bool exceedsGraphemes(std::string_view text, std::size_t limit);

// The first code point of the text, or nothing for empty or invalid UTF-8.
char32_t firstCodePoint(std::string_view text);

} // namespace quillmere::utf8
