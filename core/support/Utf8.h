#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 helpers. Text in the core is UTF-8; where a rule counts characters it
// means grapheme clusters, where it counts UTF-16 units it says so.
namespace quillmere::utf8 {

bool isValid(std::string_view text);
bool isAscii(std::string_view text);

// Invalid sequences become U+FFFD; valid text comes back unchanged.
std::string sanitized(std::string_view text);

std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text);

// Number of UTF-16 code units the text needs.
std::size_t utf16Length(std::string_view text);

// Number of user-perceived characters (extended grapheme clusters).
std::size_t graphemeCount(std::string_view text);

// The first `count` grapheme clusters of the text (all of it when shorter).
std::string graphemePrefix(std::string_view text, std::size_t count);

} // namespace quillmere::utf8
