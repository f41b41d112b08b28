#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmere::crypto {

using Sha256Digest = std::array<std::uint8_t, 32>;

// Digest of several byte runs, hashed as if concatenated.
Sha256Digest sha256(std::initializer_list<std::string_view> parts);

// Lower-case hexadecimal text of a digest.
std::string toHex(const Sha256Digest& digest);

inline std::string sha256Hex(std::string_view bytes) { return toHex(sha256({bytes})); }

} // namespace quillmere::crypto
