#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The user-perceived characters (extended grapheme clusters) of UTF-8 text,
// each as UTF-8; invalid sequences read as U+FFFD.
std::vector<std::string> graphemeClusters(std::string_view text);

// Whether a character is white space or a line break (by its first scalar).
bool isWhitespaceCharacter(std::string_view character);

} // namespace quillmere
