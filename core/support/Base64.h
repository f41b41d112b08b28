#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Standard base64 (RFC 4648 alphabet) with "=" padding and no line breaks.
namespace quillmere::base64 {

std::string encode(const std::vector<std::uint8_t>& bytes);

// Strict: the padded length, the alphabet and the padding must all be right;
// anything else (whitespace included) gives nothing.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

} // namespace quillmere::base64
