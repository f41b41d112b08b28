#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text as user-perceived characters (extended grapheme clusters) and the
// Unicode character classes the models test them against.
namespace quillmere::chars {

// The characters of the text, in order; each view points into `text`.
std::vector<std::string_view> split(std::string_view text);

// The first Unicode scalar of a character; U+FFFD for empty or invalid text.
char32_t firstScalar(std::string_view character);

// Alphabetic or with a numeric type. White space and control classes are in
// CharacterClass.h.
bool isLetterOrNumber(char32_t scalar);

// Invalid UTF-8 replaced, then Unicode white space (line breaks too) cut from
// both ends; charset::trimUnicodeWhiteSpace is the same on valid text.
std::string trimmed(std::string_view text);

// Control characters (Cc) removed; line feeds kept when `keepLineFeeds`.
std::string withoutControls(std::string_view text, bool keepLineFeeds);

// Canonical composition (NFC); invalid UTF-8 is replaced first.
std::string nfc(std::string_view text);
bool canonicallyEqual(std::string_view a, std::string_view b);

} // namespace quillmere::chars
