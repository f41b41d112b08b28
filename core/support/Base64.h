#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
namespace quillmere::base64 {

std::string encode(std::span<const uint8_t> bytes);

// Strict: the length must be a multiple of four, padding only at the end and
// at most two "=". Anything else gives nothing.
std::optional<std::vector<uint8_t>> decode(std::string_view text);

} // namespace quillmere::base64
